#include "platform/Collation.h"
#include <QCollator>
#include <QLocale>

int ComparerTextesFrancais(const QString& a, const QString& b)
{
    static const QCollator collateur = [] {
        QCollator c{QLocale(QLocale::French, QLocale::France)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collateur.compare(a, b);
}
