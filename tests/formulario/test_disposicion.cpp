// Typing rules and page layouts without widgets: what typing may put into a field, how a layout
// is read, and that the shipped layouts place every visible control once, on its own page,
// inside the page and without overlapping another, for both kinds of application.
#include "ApoyoPruebas.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionPagina.h"
#include "formulario/DisposicionServicios.h"
#include "formulario/FiltroEntrada.h"
#include "formulario/Paginas.h"

#include <QtTest>

namespace {

// Looks up the catalog definition for the field name and derives its typing rules from it, so
// every field name in the table rows below must be one the catalog knows.
ReglasEntrada Reglas(const char *campo) { return ReglasEntrada::De(*BuscarDefinicion(QString::fromLatin1(campo))); }

// The shipped layouts are read from data/paginas under the source folder, not from an
// installation.
QString Carpeta() { return CarpetaFuentes() + QStringLiteral("/data/paginas"); }

// Reads the shipped layout of one page image keeping only the lines for the given application
// kind, so each test sees what that kind of form would show.
DisposicionPagina Leer(int imagen, const QString &tipo)
{
    const QString ruta = RutaDisposicion(Carpeta(), imagen);
    DisposicionPagina d = LeerDisposicion(LeerArchivo(ruta), tipo, ruta);
    // The services moves apply only to services; a works layout stays exactly as read from the
    // file.
    if (tipo == QLatin1String("S"))
        AplicarServicios(d);
    return d;
}

} // namespace

class PruebaDisposicion : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the field, the text before the edit, the text the edit proposes, the text
    // that must remain and where the cursor must end up.
    void entrada_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("anterior");
        QTest::addColumn<QString>("propuesto");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("cursor");
        QTest::newRow("mayúsculas") << "Enombre"
                                    << "AC"
                                    << "ACme"
                                    << "ACME" << 4;
        QTest::newRow("mayúsculas con acento") << "Enombre"
                                               << ""
                                               << "peña"
                                               << "PEÑA" << 4;
        // Letters and dashes are dropped from the proposal: "28a0-1" keeps 2, 8, 0, 1 and the
        // cursor lands after the fourth kept digit.
        QTest::newRow("sólo dígitos") << "Ecp"
                                      << "28"
                                      << "28a0-1"
                                      << "2801" << 4;
        // Typing a sixth digit cuts the proposal to its first five digits, cursor at the end.
        QTest::newRow("cinco dígitos como mucho") << "Ecp"
                                                  << "2800"
                                                  << "280012"
                                                  << "28001" << 5;
        QTest::newRow("pegado que no cabe se corta") << "Ecp"
                                                     << ""
                                                     << "1234567"
                                                     << "12345" << 5;
        // When the field is already full, the proposal is refused and the previous text stays.
        QTest::newRow("lleno no admite más") << "Ecp"
                                             << "28001"
                                             << "280019"
                                             << "28001" << 5;
        // Inserting 9 after "28" is accepted; the cursor stays just after the inserted digit, at
        // 3.
        QTest::newRow("insertar en medio") << "Ecp"
                                           << "2801"
                                           << "28901"
                                           << "28901" << 3;
        QTest::newRow("sustituir selección") << "Ecp"
                                             << "28001"
                                             << "2897"
                                             << "2897" << 4;
        // A loaded value may already be longer than the limit: deleting from it is accepted, but
        // growing it is refused and the old seven digits stay with the cursor after them.
        QTest::newRow("cargado largo admite borrar") << "Ecp"
                                                     << "1234567"
                                                     << "123456"
                                                     << "123456" << 6;
        QTest::newRow("cargado largo no admite añadir") << "Ecp"
                                                        << "1234567"
                                                        << "12345678"
                                                        << "1234567" << 7;
        // A pasted amount is kept whole or refused whole, never stripped into another number.
        QTest::newRow("importe") << "Ecasocial"
                                 << ""
                                 << "1.000,5"
                                 << "1.000,5" << 7;
        // With a letter in it the pasted amount is refused whole, so the empty previous text stays
        // and the cursor is 0.
        QTest::newRow("importe con letra") << "Ecasocial"
                                           << ""
                                           << "1.000,5e-"
                                           << "" << 0;
        // The epigraph takes digits and a single dot: in "50.1.2" the second dot is dropped,
        // giving "50.12".
        QTest::newRow("dígitos y un punto") << "Eepigrafe1"
                                            << "50"
                                            << "50.1.2"
                                            << "50.12" << 5;
        QTest::newRow("segundo punto rechazado") << "Eepigrafe1"
                                                 << "5.0"
                                                 << "5.0."
                                                 << "5.0" << 3;
        // Eacorreoe stops at 30 characters, so of "bc" only "b" fits; Ecorreoe allows 50, so the
        // same 31 characters pass unchanged.
        QTest::newRow("correo de 30") << "Eacorreoe" << QString(29, 'a') << QString(29, 'a') + "bc"
                                      << QString(29, 'a') + "b" << 30;
        QTest::newRow("correo de 50") << "Ecorreoe" << QString(29, 'a') << QString(29, 'a') + "bc"
                                      << QString(29, 'a') + "bc" << 31;
        // Etotfon1 has no length limit: forty digits pass unchanged.
        QTest::newRow("sin límite") << "Etotfon1"
                                    << "" << QString(40, '1') << QString(40, '1') << 40;
        // The character outside Windows-1252 is dropped, leaving the two blanks around it: 9
        // characters proposed, 8 kept, cursor 8.
        QTest::newRow("fuera de Windows-1252") << "Edomicilio"
                                               << ""
                                               << "Calle ĳ 1"
                                               << "Calle  1" << 8;
        QTest::newRow("euro sí cabe") << "Edomicilio"
                                      << ""
                                      << "€"
                                      << "€" << 1;
        // An E field drops the newline while an M memo field keeps it.
        QTest::newRow("salto de línea en edición") << "Edomicilio"
                                                   << "a"
                                                   << "a\nb"
                                                   << "ab" << 2;
        QTest::newRow("salto de línea en memo") << "Morigen"
                                                << "a"
                                                << "a\nb"
                                                << "a\nb" << 3;
        // The memo stops at 120 characters, so of "yz" only "y" fits.
        QTest::newRow("memo de 120") << "Mindicual" << QString(119, 'x') << QString(119, 'x') + "yz"
                                     << QString(119, 'x') + "y" << 120;
    }
    // Runs the edit rule on each row; cambiado must be true exactly when the kept text differs
    // from the proposal, so rows that pass unchanged also check that it stays false.
    void entrada()
    {
        QFETCH(QString, campo);
        QFETCH(QString, anterior);
        QFETCH(QString, propuesto);
        QFETCH(QString, esperado);
        QFETCH(int, cursor);
        const ResultadoEdicion r = AplicarEdicion(anterior, propuesto, Reglas(campo.toLatin1().constData()));
        QCOMPARE(r.texto, esperado);
        QCOMPARE(r.cursor, cursor);
        QCOMPARE(r.cambiado, esperado != propuesto);
    }

    // Comment lines and trailing "#" comments are skipped; "pagina" gives the image number and
    // page size; "O:" and "S:" lines count only for their kind; a trailing "n" makes a text bold.
    void lecturaCorrecta()
    {
        const QByteArray texto = "# comentario\n"
                                 "pagina 5 802 1134\n"
                                 "O: texto 10 20 \"Sólo obras\" 8 n\n"
                                 "S: texto 10 20 \"Sólo servicios\"\n"
                                 "serie Encc@ 1 3 84 218 180 20 0 22\n"
                                 "campo Cccotizacion 50 160 18 18   # una casilla\n"
                                 "nif 520 76 LNIF5\n";
        const DisposicionPagina o = LeerDisposicion(texto, "O", "prueba");
        QCOMPARE(o.imagen, 5);
        QCOMPARE(o.tamano, QSize(802, 1134));
        QCOMPARE(o.dibujo.size(), 2);
        QCOMPARE(o.dibujo[0].texto, QStringLiteral("Sólo obras"));
        QVERIFY(o.dibujo[0].negrita);
        QCOMPARE(o.dibujo[0].tamano, 8);
        // The series spans Encc1 to Encc3 starting at y 218 with a step of 0 in x and 22 in y, so
        // Encc3 lands at 218 + 2 × 22 = 262.
        QCOMPARE(o.Rect("Encc3"), QRect(84, 262, 180, 20));
        QCOMPARE(o.Rect("Cccotizacion"), QRect(50, 160, 18, 18));
        // The nif line gives only a position: 520 becomes x 644, with a fixed 118 × 18 size.
        QCOMPARE(o.Rect("LNIF5"), QRect(644, 76, 118, 18));
        // The services reading draws the S-prefixed text instead, while the unprefixed placements
        // give the same number of controls.
        const DisposicionPagina s = LeerDisposicion(texto, "S", "prueba");
        QCOMPARE(s.dibujo[0].texto, QStringLiteral("Sólo servicios"));
        QCOMPARE(s.campos.size(), o.campos.size());
    }

    // A malformed layout names its line.
    void lecturaErronea_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin página") << QByteArray("campo Enombre 1 1 10 10\n") << "falta la línea «pagina»";
        QTest::newRow("verbo") << QByteArray("pagina 1 10 10\ndibuja 1 2\n")
                               << "línea 2: instrucción desconocida «dibuja»";
        QTest::newRow("campo desconocido")
            << QByteArray("pagina 1 10 10\ncampo Enada 1 1 10 10\n") << "línea 2: «Enada» no es un control";
        // A catalog field with no visible control is rejected with the same message as an unknown
        // name.
        QTest::newRow("campo oculto") << QByteArray("pagina 1 10 10\ncampo Efax 1 1 10 10\n")
                                      << "línea 2: «Efax» no es un control";
        // A field belonging to a table cannot be placed alone; only the message fragment is
        // checked here, not the line.
        QTest::newRow("campo bajo la tabla")
            << QByteArray("pagina 1 10 10\ncampo Eempresa1 1 1 10 10\n") << "«Eempresa1» no es un control";
        QTest::newRow("repetido") << QByteArray("pagina 1 10 10\ncampo Ecp 1 1 10 10\ncampo Ecp 1 1 10 10\n")
                                  << "línea 3: «Ecp» ya está colocado";
        QTest::newRow("serie repetida") << QByteArray(
            "pagina 1 10 10\ncampo Encc2 1 1 10 10\nserie Encc@ 1 3 1 1 5 5 0 5\n")
                                        << "línea 3: «Encc2» ya está colocado";
        QTest::newRow("argumentos de menos")
            << QByteArray("pagina 1 10 10\ncampo Ecp 1 1 10\n") << "línea 2: argumentos incorrectos";
        QTest::newRow("argumentos de más")
            << QByteArray("pagina 1 10 10\nmarco 1 1 10 10 3\n") << "línea 2: argumentos incorrectos";
        QTest::newRow("número mal escrito")
            << QByteArray("pagina 1 10 10\nlinea 1 1 x 10\n") << "línea 2: argumentos incorrectos";
        // A zero width or height counts as wrong arguments.
        QTest::newRow("tamaño nulo") << QByteArray("pagina 1 10 10\ncampo Ecp 1 1 0 10\n")
                                     << "línea 2: argumentos incorrectos";
        QTest::newRow("comillas") << QByteArray("pagina 1 10 10\ntexto 1 1 \"abierto\n")
                                  << "línea 2: faltan las comillas";
        QTest::newRow("prefijo solo") << QByteArray("pagina 1 10 10\nO:\n") << "línea 2: falta la instrucción";
        // A series name must carry the "@" mark that the index replaces.
        QTest::newRow("serie sin marca") << QByteArray("pagina 1 10 10\nserie Encc1 1 3 1 1 5 5 0 5\n")
                                         << "línea 2: argumentos incorrectos";
        QTest::newRow("opción") << QByteArray("pagina 1 10 10\ntexto 1 1 \"a\" gordo\n")
                                << "línea 2: argumentos incorrectos";
    }
    // Every bad layout must throw ErrorVelmoran whose message starts with the file name given to
    // the reader and contains the expected fragment; a layout read without error fails the row.
    void lecturaErronea()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, mensaje);
        try {
            LeerDisposicion(texto, "O", "prueba.txt");
            QFAIL("no se rechazó");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(mensaje), qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().startsWith("prueba.txt"), qPrintable(e.mensaje()));
        }
    }

    // The shipped layouts: every control with a widget sits on exactly one page, its own.
    void todosLosControlesColocados()
    {
        // Maps each placed control to the page of the image it was read from; reading any name a
        // second time fails the test.
        QHash<QString, int> colocados;
        for (const int n : kOrdenImagenes) {
            const DisposicionPagina d = Leer(n, "O");
            QCOMPARE(d.imagen, n);
            for (const ColocacionCampo &c : d.campos) {
                QVERIFY2(!colocados.contains(c.nombre), qPrintable(c.nombre));
                colocados.insert(c.nombre, PaginaDeImagen(n));
            }
        }
        // Then every catalog field that has a control, is not a panel and has a page must have
        // been placed, and on that very page.
        for (const DefinicionCampo &d : CatalogoCampos()) {
            // Panels and fields with a negative page have no placement of their own to check.
            if (!d.tieneControl() || d.tipo == TipoCampo::Panel || d.pagina < 0)
                continue;
            QVERIFY2(colocados.contains(d.nombre), qPrintable(d.nombre + " no está colocado"));
            QVERIFY2(colocados.value(d.nombre) == d.pagina, qPrintable(d.nombre + " está en otra página"));
        }
    }

    // Inside the page, clear of the reference-year controls, and never over another control,
    // for works and for services (after the services moves).
    void sinSolapes_data()
    {
        QTest::addColumn<int>("imagen");
        QTest::addColumn<QString>("tipo");
        // One row per page image and kind, named for example "5 O".
        for (const int n : kOrdenImagenes)
            for (const char *t : {"O", "S"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(n).arg(t))) << n << QString::fromLatin1(t);
    }
    void sinSolapes()
    {
        QFETCH(int, imagen);
        QFETCH(QString, tipo);
        const DisposicionPagina d = Leer(imagen, tipo);
        const QRect pagina(QPoint(0, 0), d.tamano);
        const QRect controlesAnyo(545, 18, 232, 42);
        // Each control must fit the page and avoid the year area; each pair is compared only once,
        // j always running past i.
        for (qsizetype i = 0; i < d.campos.size(); ++i) {
            const ColocacionCampo &a = d.campos[i];
            QVERIFY2(pagina.contains(a.rect), qPrintable(a.nombre));
            QVERIFY2(!a.rect.intersects(controlesAnyo), qPrintable(a.nombre));
            for (qsizetype j = i + 1; j < d.campos.size(); ++j)
                QVERIFY2(!a.rect.intersects(d.campos[j].rect), qPrintable(a.nombre + " / " + d.campos[j].nombre));
        }
    }

    // The services moves name real controls placed on pages; the hidden ones leave the page.
    void movimientosServicios()
    {
        // On page image 22, services lift Eadmon3 by 46 and M6obs by 63, and the hidden Eadmon1
        // ends up with an empty rectangle.
        const DisposicionPagina o = Leer(22, "O"), s = Leer(22, "S");
        QCOMPARE(s.Rect("Eadmon3"), o.Rect("Eadmon3").translated(0, -46));
        QCOMPARE(s.Rect("M6obs"), o.Rect("M6obs").translated(0, -63));
        QVERIFY(s.Rect("Eadmon1").isEmpty());
        const DisposicionPagina o16 = Leer(16, "O"), s16 = Leer(16, "S");
        // On page image 16, E6aano5 moves 182 to the left, grows 12 wider and becomes 20 high,
        // while Sexperiencia narrows by 169.
        QCOMPARE(s16.Rect("E6aano5"),
                 QRect(o16.Rect("E6aano5").x() - 182, o16.Rect("E6aano5").y(), o16.Rect("E6aano5").width() + 12, 20));
        QCOMPARE(s16.Rect("Sexperiencia").width(), o16.Rect("Sexperiencia").width() - 169);
        // Every move must name a field known to the catalog.
        for (const MovimientoServicios &m : MovimientosServicios())
            QVERIFY2(BuscarDefinicion(QString::fromLatin1(m.campo)), m.campo);
        // Services experience columns: 9 and 10 vanish, 11 is 81, 12 and 13 follow it.
        const QList<int> anchos = AnchosTabla("Sexperiencia", "S");
        // mid(9) takes the table columns from index 9 onwards; the services widths differ from the
        // works widths read just below.
        QCOMPARE(anchos.mid(9), QList<int>({0, 0, 81, 84, 94}));
        QCOMPARE(AnchosTabla("Sexperiencia", "O").mid(9), QList<int>({93, 75, 94, 84, 83}));
        // Of Stexperiencia's services columns 2 to 7, only column 3 is zero.
        QCOMPARE(AnchosTabla("Stexperiencia", "S").mid(2, 6), QList<int>({85, 0, 85, 85, 85, 85}));
    }
};

QTEST_GUILESS_MAIN(PruebaDisposicion)
#include "test_disposicion.moc"
