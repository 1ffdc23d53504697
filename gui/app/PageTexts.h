#pragma once
// The long German texts of the static pages (information, program information with the
// terms of business, contact, information material), kept in the resource
// texts/pages.json rather than in the code.

#include <QList>
#include <QString>
#include <QStringList>

// The text of that key; empty when the resource has none.
QString PageText(const char* key);
// A list of texts (one line each), or of pairs as two-element lists.
QList<QStringList> PageTextRows(const char* key);
