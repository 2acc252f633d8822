#pragma once

#include "common/testing/recording_message_service.h"
#include "core/app_state.h"
#include "lang/default_lang.h"
#include "look/testing/recording_url_opener.h"
#include "look/window_services.h"
#include "update/port_lister.h"
#include "update/ui/start_program.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

// What the tests of the two update windows share: a state with fixed folders, a port list, and
// a recorder in place of the update program.
class BootWindowFixture {
protected:
    class ListPorts : public PortLister {
    public:
        QList<Port> ports;
        QList<Port> EnumPorts() override { return ports; }
    };

    struct Call {
        QString program;
        QStringList arguments;
        int tipo;
    };

    AppState m_state;
    ListPorts m_ports;
    QList<Call> m_calls;
    // For the windows whose tests read no box.
    RecordingMessageService m_messages;
    RecordingUrlOpener m_links;

    void resetFixture() {
        m_state = AppState{};
        fillDefaultTexts(m_state);
        m_state.Exe_Dir = installed("");
        m_state.Master_Dir = installed("/MASTER");
        m_state.Project_Dir = installed("/PROJECTS/Plant A");
        m_ports.ports = {{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}};
        m_calls.clear();
    }
    WindowServices services() { return {m_messages, m_links}; }
    StartProgramFn recorder() {
        return [this](const QString &p, const QStringList &a, int t) { m_calls.append({p, a, t}); };
    }
    // Under the program's folder, absolute on every system: Windows puts its drive before "/opt".
    static QString installed(const char *rest) {
        return QFileInfo(QStringLiteral("/opt/sw/bin") + QLatin1String(rest)).absoluteFilePath();
    }
    // A path as the system writes it, and a program's file as the system names it.
    static QString native(const QString &path) { return QDir::toNativeSeparators(path); }
    static QString programFile(const QString &path) {
#ifdef Q_OS_WIN
        return native(path + QStringLiteral(".exe"));
#else
        return path;
#endif
    }
    template <class T> static T *child(QWidget &w, const char *name) {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
};
