#include "common/open_files.h"

#include <algorithm>
#include <sys/resource.h>

quint64 allowOpenFiles(quint64 needed) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return needed;
    if (files.rlim_cur < needed) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max == RLIM_INFINITY ? needed : std::min<rlim_t>(files.rlim_max, needed);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            files = raised;
    }
    return quint64(files.rlim_cur);
}
