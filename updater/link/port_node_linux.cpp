#include "updater/link/port_node.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ser48260 {

namespace {

QString groupName(gid_t gid, bool *listsUser) {
    *listsUser = false;
    const struct group *g = getgrgid(gid);
    if (!g)
        return {};
    if (const struct passwd *pw = getpwuid(geteuid())) {
        for (char **member = g->gr_mem; member && *member; ++member)
            if (qstrcmp(*member, pw->pw_name) == 0)
                *listsUser = true;
        if (pw->pw_gid == gid)
            *listsUser = true;
    }
    return QString::fromLocal8Bit(g->gr_name);
}

bool sessionHasGroup(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

// A bare name is a device under /dev, as the serial port reads it.
QByteArray nodePath(const QString &port) {
    const bool isPath = port.startsWith(u'/') || port.startsWith(QLatin1String("./")) ||
                        port.startsWith(QLatin1String("../"));
    return QFile::encodeName(isPath ? port : QStringLiteral("/dev/") + port);
}

} // namespace

QString portNodeProblem(const QString &port) {
    struct stat st {};
    if (port.isEmpty() || stat(nodePath(port).constData(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (!S_ISCHR(st.st_mode))
        return QStringLiteral("not a device");
    return {};
}

void inspectPortNode(const QString &port, PortOpenFailure &failure) {
    const QByteArray path = nodePath(port);
    struct stat st {};
    if (stat(path.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            failure.kind = PortOpenFailure::Kind::NotFound;
        return;
    }
    // eaccess checks as the open did, with the effective user and this session's groups.
    if (eaccess(path.constData(), R_OK | W_OK) != 0) {
        if (errno != EACCES)
            return;
        failure.kind = PortOpenFailure::Kind::PermissionDenied;
        bool listsUser = false;
        failure.group = groupName(st.st_gid, &listsUser);
        failure.memberSinceLogin = listsUser && !sessionHasGroup(st.st_gid);
        return;
    }
    // Refused although we may read and write the node: another program holds it (exclusive
    // mode or its lock file).
    if (failure.kind == PortOpenFailure::Kind::PermissionDenied)
        failure.kind = PortOpenFailure::Kind::Busy;
}

} // namespace ser48260
