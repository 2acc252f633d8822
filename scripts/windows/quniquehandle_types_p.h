// Qt 6.4 lacks this private header, which Qt Serial Port 6.8 includes for its Windows port list:
// an owner of a Win32 handle that closes it once. Neither copied nor moved, as it is used there.
#ifndef QUNIQUEHANDLE_TYPES_P_H
#define QUNIQUEHANDLE_TYPES_P_H

#include <QtCore/qglobal.h>
#include <QtCore/qt_windows.h>

QT_BEGIN_NAMESPACE

template <typename Traits>
class QUniqueHandle
{
public:
    using Type = typename Traits::Type;

    explicit QUniqueHandle(Type handle = Traits::invalidValue()) noexcept : m_handle(handle) { }
    ~QUniqueHandle() noexcept { reset(); }
    QUniqueHandle(const QUniqueHandle &) = delete;
    QUniqueHandle &operator=(const QUniqueHandle &) = delete;

    bool isValid() const noexcept { return m_handle != Traits::invalidValue(); }
    explicit operator bool() const noexcept { return isValid(); }
    Type get() const noexcept { return m_handle; }

    void reset(Type handle = Traits::invalidValue()) noexcept
    {
        if (isValid())
            Traits::close(m_handle);
        m_handle = handle;
    }

private:
    Type m_handle;
};

struct QWin32HandleTraits
{
    using Type = HANDLE;
    static Type invalidValue() noexcept { return INVALID_HANDLE_VALUE; }
    static bool close(Type handle) noexcept { return ::CloseHandle(handle) != 0; }
};

using QUniqueWin32Handle = QUniqueHandle<QWin32HandleTraits>;

QT_END_NAMESPACE

#endif
