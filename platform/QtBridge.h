// platform (private): conversions between the class library's values and Qt's.
// Included by the class library's sources only, never by its public headers.
#pragma once

#include <QFont>
#include <QString>
#include <string>

#include "platform/Control.h"

inline QString ToQString(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string FromQString(const QString& s) {
    return s.toUtf8().toStdString();
}

QFont ToQFont(const TFont& font);

class QLabel;
// Screen readers read the label's text through a text interface as well as by its name:
// some read the labels of a status bar only through their text (Accessible.cpp).
void ReadableAsText(QLabel* label);
