/*
 * Ties recovery, reading, checking and building together so that one reading of the files serves
 * them all. The constructor does everything up to the report; buildAndSave then works from that
 * report and the stored files.
 */
#include "image/configuration_build.h"

#include "image/image_builder.h"
#include "common/file_set_writer.h"

#include <QDir>

namespace {
// An import or a build cut off by a kill is carried through before anything is read.
ConfigurationFiles readWhole(const AppState &state, QString *error) {
    if (FileSetWriter::finishInterrupted(state.Project_Dir, error))
        FileSetWriter::finishInterrupted(binDir(state), error);
    return ConfigurationFiles::read(state.Project_Dir);
}
} // namespace

// The member order matters: m_recoveryError must exist before readWhole writes to it, and m_files
// must be filled before it is checked.
ConfigurationBuild::ConfigurationBuild(const AppState &state, const ConfigurationCheckTexts &texts)
    : m_state(state), m_files(readWhole(state, &m_recoveryError)), m_report(checkConfiguration(m_files, texts)) {
    // A failed recovery goes to the head of the report as an error, so hasErrors is true and
    // buildAndSave refuses.
    if (!m_recoveryError.isEmpty())
        m_report.problems.prepend(ConfigurationProblem{ConfigurationProblem::Severity::Error,
                                                       QDir::toNativeSeparators(state.Project_Dir),
                                                       {},
                                                       0,
                                                       m_recoveryError});
}

bool ConfigurationBuild::buildAndSave(QString *error) {
    if (m_report.hasErrors()) {
        if (error)
            *error = m_report.lines(ConfigurationProblem::Severity::Error).join(u'\n');
        return false;
    }
    return Create_Bin(m_files, m_images, error) && Save_Bin(m_state, m_images, error);
}
