/*
 * Table-driven checks of the string helpers in validadores/Cadenas.h: separator and dot stripping,
 * replacing and counting one character, ASCII upper-casing, splitting a line into two or three
 * parts, splitting fields into a caller's list, and strict 32-bit integer reading. Each _data slot
 * fills rows that the slot of the same name without the suffix reads back with QFETCH, so a new
 * case is only a new row.
 */
#include "validadores/Cadenas.h"

#include <QtTest>

class PruebaCadenas : public QObject {
    Q_OBJECT
private slots:
    void quitarSeparadores_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("resultado");
        // Every character in this row is a separator, so nothing is left; the next row removes the
        // same set from between letters.
        QTest::newRow("todos los separadores") << " ,-./:;\\_"
                                               << "";
        QTest::newRow("mezclados") << "a b,c-d.e/f:g;h\\i_j"
                                   << "abcdefghij";
        // Only the characters of the first row count as separators: brackets, plus, hash, quote
        // and the tab all survive.
        QTest::newRow("otros signos quedan") << "(a)+#'"
                                             << "(a)+#'";
        QTest::newRow("tabulador queda") << "a\tb"
                                         << "a\tb";
    }
    void quitarSeparadores()
    {
        QFETCH(QString, texto);
        QFETCH(QString, resultado);
        QCOMPARE(QuitarSeparadores(texto), resultado);
    }

    void quitarPuntos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("resultado");
        // Only the dots go, and the decimal comma stays. The rows with a lone zero pin the exact
        // outputs: "0." and ".0" both come back empty, while "0.0" keeps its two zeros.
        QTest::newRow("millares") << "1.234.567,8"
                                  << "1234567,8";
        QTest::newRow("cero solo") << "0"
                                   << "0";
        QTest::newRow("0. queda vacío") << "0."
                                        << "";
        QTest::newRow(".0 queda vacío") << ".0"
                                        << "";
        QTest::newRow("0.0 se queda en 00") << "0.0"
                                            << "00";
        QTest::newRow("vacío") << ""
                               << "";
    }
    void quitarPuntos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, resultado);
        QCOMPARE(QuitarPuntos(texto), resultado);
    }

    void reemplazarYContar()
    {
        // The replacement is a whole string, so one character may become none or two, as the empty
        // and CRLF cases show.
        QCOMPARE(ReemplazarCaracter(QStringLiteral("1-2-2003"), u'-', QStringLiteral("/")), QStringLiteral("1/2/2003"));
        QCOMPARE(ReemplazarCaracter(QStringLiteral("a.b"), u'.', QString()), QStringLiteral("ab"));
        QCOMPARE(ReemplazarCaracter(QStringLiteral("a\nb"), u'\n', QStringLiteral("\r\n")), QStringLiteral("a\r\nb"));
        QCOMPARE(ContarCaracter(QStringLiteral("1-2-2003"), u'-'), 2);
        QCOMPARE(ContarCaracter(QString(), u'-'), 0);
    }

    // Only a to z change; ñ, µ and ß are outside ASCII and must stay as they are.
    void mayusculasAscii() { QCOMPARE(MayusculasAscii(QStringLiteral("az09ñµß")), QStringLiteral("AZ09ñµß")); }

    void separar_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("dos");
        QTest::addColumn<QStringList>("tres");
        // SepararDos cuts at the first separator and SepararTres at the first two. A missing part
        // comes back empty, never absent, so the lists always hold two and three items. In the
        // municipio row the third part keeps its own comma because the rest is not cut again.
        QTest::newRow("provincia") << "28,Madrid"
                                   << "," << QStringList{"28", "Madrid"} << QStringList{"28", "Madrid", ""};
        QTest::newRow("municipio") << "28,079,Madrid, capital"
                                   << "," << QStringList{"28", "079,Madrid, capital"}
                                   << QStringList{"28", "079", "Madrid, capital"};
        QTest::newRow("sin separador") << "Madrid"
                                       << "," << QStringList{"Madrid", ""} << QStringList{"Madrid", "", ""};
        QTest::newRow("separador largo") << "a::b::c"
                                         << "::" << QStringList{"a", "b::c"} << QStringList{"a", "b", "c"};
        QTest::newRow("vacía") << ""
                               << "," << QStringList{"", ""} << QStringList{"", "", ""};
    }
    void separar()
    {
        QFETCH(QString, linea);
        QFETCH(QString, separador);
        QFETCH(QStringList, dos);
        QFETCH(QStringList, tres);
        const PartesDos d = SepararDos(linea, separador);
        QCOMPARE((QStringList{d.antes, d.despues}), dos);
        const PartesTres t = SepararTres(linea, separador);
        QCOMPARE((QStringList{t.primera, t.segunda, t.resto}), tres);
    }

    void partirCampos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("campos");
        // Blanks around fields are kept and a trailing separator yields a final empty field, but
        // empty text yields no field at all.
        QTest::newRow("campos con blancos") << "Juan Pérez; Técnico ;3" << QStringList{"Juan Pérez", " Técnico ", "3"};
        QTest::newRow("campos vacíos") << "a;;b" << QStringList{"a", "", "b"};
        QTest::newRow("separador al final") << "a;" << QStringList{"a", ""};
        QTest::newRow("sin separador") << "a b" << QStringList{"a b"};
        QTest::newRow("vacío") << "" << QStringList{};
    }
    void partirCampos()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, campos);
        // Seeded with a stale item so that the comparison proves PartirCampos replaces the list's
        // contents instead of appending to them.
        QStringList lista{QStringLiteral("restos de antes")};
        PartirCampos(u';', texto, lista);
        QCOMPARE(lista, campos);
    }

    void leerEntero32_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("legible");
        QTest::addColumn<int>("valor");
        // LeerEntero32 must read the whole text. A leading zero is fine and the exact minimum
        // fits, but one past it, a huge number, a lone sign, empty text or a trailing blank give
        // no value rather than a wrapped or partial one.
        QTest::newRow("positivo") << "42" << true << 42;
        QTest::newRow("ceros delante") << "007" << true << 7;
        QTest::newRow("mínimo") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("bajo el mínimo") << "-2147483649" << false << 0;
        QTest::newRow("muy largo") << "99999999999999999999999" << false << 0;
        QTest::newRow("vacío") << "" << false << 0;
        QTest::newRow("signo solo") << "+" << false << 0;
        QTest::newRow("blanco detrás") << "1 " << false << 0;
    }
    void leerEntero32()
    {
        QFETCH(QString, texto);
        QFETCH(bool, legible);
        QFETCH(int, valor);
        const std::optional<qint32> n = LeerEntero32(texto);
        QCOMPARE(n.has_value(), legible);
        // The value is only compared on readable rows, where the optional is known to hold one.
        if (legible)
            QCOMPARE(*n, valor);
    }
};

QTEST_GUILESS_MAIN(PruebaCadenas)
#include "test_cadenas.moc"
