#pragma once

#include <QByteArray>
#include <QLocale>

namespace tarvio::bench {

/// Screens offscreen unless a platform is asked for, in the system's locale; before
/// the application object is made.
inline void prepararTelas() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace tarvio::bench
