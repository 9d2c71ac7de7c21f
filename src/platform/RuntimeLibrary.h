#pragma once

#include <QString>

#include <dlfcn.h>

namespace platform {

// A library opened when first needed (dlopen) instead of being linked to the program, with
// the table of its functions the program calls (CurlLibrary, SodiumLibrary).
template <typename Table> struct RuntimeLibrary {
    Table table{};
    QString error;
    bool ok = false;

    // The table, or nullptr with the reason in *why.
    const Table* get(QString* why) const {
        if (!ok && why)
            *why = error;
        return ok ? &table : nullptr;
    }

    // Opens the library by its soname and keeps it open until the program ends (the libraries
    // opened this way keep global state). Null with the reason in error when it cannot.
    void* open(const char* soname) {
        void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            error = QStringLiteral("cannot load %1: %2")
                        .arg(QLatin1String(soname), QString::fromLocal8Bit(dlerror()));
        return handle;
    }

    // Looks up one function; false with the reason in error (`hint` says which version of
    // the library has it) when the library lacks it.
    template <typename Function>
    bool resolve(void* handle, const char* soname, const char* name, Function& function,
                 const QString& hint = QString()) {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        if (!function)
            error = QStringLiteral("%1 lacks %2%3")
                        .arg(QLatin1String(soname), QLatin1String(name), hint);
        return function != nullptr;
    }
};

} // namespace platform
