// platform (private): conversions between the class library's values and Qt's.
// Included by the class library's sources only, never by its public headers.
#pragma once

#include <QFont>
#include <QString>
#include <string>

class TFont;

inline QString ToQString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string FromQString(const QString& s) {
    return s.toUtf8().toStdString();
}

// The Qt font of a font of the class library (Control.cpp).
QFont ToQFont(const TFont& font);
