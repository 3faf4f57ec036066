/*
 * Compares texts and builds sort keys through one shared French collator, case-sensitive and
 * without numeric ordering, made on first use.
 */
#include "platform/Collation.h"
#include <QCollator>
#include <QLocale>

namespace {
const QCollator& Collateur()
{
    static const QCollator collateur = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collateur;
}
}

int ComparerTextesFrancais(const QString& a, const QString& b)
{
    return Collateur().compare(a, b);
}

QCollatorSortKey CleFrancaise(const QString& texte)
{
    return Collateur().sortKey(texte);
}
