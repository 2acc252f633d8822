#pragma once

#include "core/app_state.h"
#include "image/image_buffers.h"
#include "project/configuration_check.h"

// "Update Device" and --build-images: the active configuration is read once and checked; the
// images are built from that same reading, and only when the check found no error, so what the
// check rejects never reaches a device.
class ConfigurationBuild {
public:
    ConfigurationBuild(const AppState &state, const ConfigurationCheckTexts &texts);

    const ConfigurationReport &report() const { return m_report; }

    // Builds both images and writes them into the bin folder. Refuses while the report holds an
    // error; on any failure error says why and the old images stay as they were.
    bool buildAndSave(QString *error);
    const ImageBuffers &images() const { return m_images; }

private:
    const AppState &m_state;
    ImageBuildTexts m_texts;
    ConfigurationFiles m_files;
    ConfigurationReport m_report;
    ImageBuffers m_images;
};
