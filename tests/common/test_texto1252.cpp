/*
 * Checks the Windows-1252 text conversions. Every byte value decodes to one character and encodes
 * back to the same byte, and characters that 1252 places where Latin-1 has control codes convert
 * both ways. A character with no 1252 byte is located and rejected with an exception that names
 * its code point.
 */
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "common/Texto1252.h"

#include <QtTest>

class PruebaTexto1252 : public QObject {
    Q_OBJECT
private slots:
    void idaYVueltaDeLos256Bytes()
    {
        QByteArray todos;
        for (int b = 0; b < 256; ++b)
            todos.append(static_cast<char>(b));
        const QString texto = De1252(todos);
        QCOMPARE(texto.size(), 256);
        QCOMPARE(A1252(texto), todos);
    }
    void caracteresPropiosDe1252()
    {
        QCOMPARE(De1252(QByteArray("\x80\x9f\xe7", 3)), QStringLiteral("€Ÿç"));
        QCOMPARE(A1252(QStringLiteral("€ ñ “x”")), QByteArray("\x80 \xf1 \x93x\x94"));
    }
    void rechazaLoQueNoCabe()
    {
        QCOMPARE(PrimerNoRepresentable1252(QStringLiteral("abc€")), -1);
        // Index 2 is the arrow; -1 means every character fits, the euro sign included.
        QCOMPARE(PrimerNoRepresentable1252(QStringLiteral("ab→c")), 2);
        try {
            A1252(QStringLiteral("ab→c"));
            QFAIL("debía rechazar la flecha");
        } catch (const ErrorVelmoran &e) {
            QVERIFY(e.mensaje().contains(QStringLiteral("U+2192")));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaTexto1252)
#include "test_texto1252.moc"
