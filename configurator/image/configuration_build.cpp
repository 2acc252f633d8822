/*
 * Ties reading, checking, building and saving to one set of files.
 */
#include "image/configuration_build.h"

#include "image/image_builder.h"

// m_report is made from m_files, so the members must stay declared in that order. state is held by
// reference and must outlive this object.
ConfigurationBuild::ConfigurationBuild(const AppState &state, const ConfigurationCheckTexts &texts)
    : m_state(state), m_texts(texts.build), m_files(ConfigurationFiles::read(state.Project_Dir)),
      m_report(checkConfiguration(m_files, texts)) {}

bool ConfigurationBuild::buildAndSave(QString *error) {
    if (m_report.hasErrors()) {
        if (error)
            *error = m_report.lines(ConfigurationProblem::Severity::Error).join(u'\n');
        return false;
    }
    return Create_Bin(m_files, m_images, error, m_texts) && Save_Bin(m_state, m_images, error);
}
