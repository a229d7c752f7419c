// The control panel's data without widgets: listing of the folders, the order of a header
// click, and the search among the names.
#include "ApoyoPruebas.h"
#include "app/PanelDatos.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes a file last modified an hour ago, as a leftover of an interrupted save would be.
bool EscribirResto(const QString &ruta, const QByteArray &datos = QByteArray("resto"))
{
    // EscribirTodo has to create the file first, because the modification time can only be set on
    // a file that exists. If the write fails, the function returns false without opening anything.
    if (!EscribirTodo(ruta, datos))
        return false;
    QFile f(ruta);
    // setFileTime works only on an open file, so the file is reopened ReadWrite. The result is
    // true only if both the open and the time change succeed, and the time is set to now minus
    // 3600 seconds.
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

// Every entry under `carpeta`, relative, sorted.
QStringList ContenidoDe(const QString &carpeta)
{
    QStringList nombres;
    // Hidden also lists dot-files, and Subdirectories walks every level. Folders are entries
    // themselves, so a tree with 2024/dos.pol.copia1 yields both "2024" and "2024/dos.pol.copia1".
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        nombres << QDir(carpeta).relativeFilePath(it.next());
    // Sorting makes the comparison independent of the order in which the iterator visits entries.
    nombres.sort();
    return nombres;
}

// Writes "x" and sets the given modification time. A failing QVERIFY here returns only from this
// helper; the failure is still recorded for the running test.
void Escribir(const QString &ruta, const QDateTime &fecha)
{
    QVERIFY(EscribirTodo(ruta, "x"));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(fecha, QFileDevice::FileModificationTime));
}

// Builds a row without touching the disk. ruta is the bare name and clave is the name in upper
// case, so Fila("b") has clave "B". momento is the date in milliseconds since the epoch, read as
// an ISO time with no zone.
FilaPanel Fila(const QString &nombre, const QString &fecha = "2020-01-01T00:00:00", bool enviada = false,
               bool seleccionada = false)
{
    FilaPanel f;
    f.nombre = nombre;
    f.ruta = nombre;
    f.clave = nombre.toUpper();
    f.fecha = QDateTime::fromString(fecha, Qt::ISODate);
    f.momento = f.fecha.toMSecsSinceEpoch();
    f.enviada = enviada;
    f.seleccionada = seleccionada;
    return f;
}

// Reduces rows to their names in order, so results can be compared with the expected QStringLists.
QStringList Nombres(const std::vector<FilaPanel> &filas)
{
    QStringList n;
    for (const FilaPanel &f : filas)
        n << f.nombre;
    return n;
}

} // namespace

// m_raiz is one temporary tree that every listing test reads. It is filled once in initTestCase
// and is not changed afterwards.
class PruebaPanelDatos : public QObject {
    Q_OBJECT
    QTemporaryDir m_raiz;
    // The trailing slash lets paths such as "pendientes/beta.pol" be appended directly, and the
    // tree is passed to ListarSolicitudes in this form.
    QString Raiz() const { return m_raiz.path() + "/"; }

private slots:
    void initTestCase()
    {
        // Every file gets the same time, so each listed row can be checked against the single text
        // "05/03/2024 14:07:09".
        const QDateTime f(QDate(2024, 3, 5), QTime(14, 7, 9));
        Escribir(Raiz() + "pendientes/beta.pol", f);
        Escribir(Raiz() + "pendientes/Alfa.pol", f);
        // Sits in a sub-folder; listado expects it as "interior", so pendientes/ is searched below
        // its top level.
        Escribir(Raiz() + "pendientes/sub/interior.pol", f);
        // Not a .pol file, and absent from every expected list.
        Escribir(Raiz() + "pendientes/nota.txt", f);
        // Expected as "doble.POL": only the last ".pol" is taken off the name.
        Escribir(Raiz() + "pendientes/doble.POL.pol", f);
        Escribir(Raiz() + "enviados/enviada.pdf", f);
        Escribir(Raiz() + "enviados/otra/vieja.pdf", f);
        // A .pol inside enviados/ appears in no expected list, so only .pdf files there count as
        // sent.
        Escribir(Raiz() + "enviados/beta.pol", f);
        // Nothing from presentadas/ is expected in any row.
        Escribir(Raiz() + "presentadas/enviada.pol", f);
    }

    void listado_data()
    {
        QTest::addColumn<bool>("pendientes");
        QTest::addColumn<bool>("enviadas");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QStringList>("rutas");
        const QStringList p = {"Alfa", "beta", "doble.POL", "interior"};
        const QStringList rp
            = {"pendientes/Alfa.pol", "pendientes/beta.pol", "pendientes/doble.POL.pol", "pendientes/sub/interior.pol"};
        const QStringList e = {"enviada", "vieja"};
        const QStringList re = {"enviados/enviada.pdf", "enviados/otra/vieja.pdf"};
        // With both kinds shown, all pending rows come first, then the sent ones, each group in
        // its own order.
        QTest::newRow("ambas") << true << true << p + e << rp + re;
        QTest::newRow("pendientes") << true << false << p << rp;
        QTest::newRow("enviadas") << false << true << e << re;
    }
    void listado()
    {
        QFETCH(bool, pendientes);
        QFETCH(bool, enviadas);
        QFETCH(QStringList, nombres);
        QFETCH(QStringList, rutas);
        // The flags choose which kinds become rows: pending first, sent second.
        const ListadoPanel l = ListarSolicitudes(Raiz(), pendientes, enviadas);
        QCOMPARE(Nombres(l.filas), nombres);
        QCOMPARE(l.pendientes, 4); // counted whatever is shown
        // 4 are Alfa, beta, doble.POL and interior, and 2 are enviada and vieja. Both totals hold
        // even in the rows of the table that hide one kind.
        QCOMPARE(l.enviadas, 2);
        for (size_t i = 0; i < l.filas.size(); ++i) {
            const FilaPanel &f = l.filas[i];
            QCOMPARE(f.ruta, Raiz() + rutas[static_cast<int>(i)]); // the very file, sub-folder included
            // A row is marked sent exactly when its file is a .pdf.
            QCOMPARE(f.enviada, f.ruta.endsWith(".pdf"));
            QVERIFY(!f.seleccionada);
            QCOMPARE(TextoFecha(f.fecha), QStringLiteral("05/03/2024 14:07:09"));
        }
    }

    void carpetasVacias()
    {
        // The fresh folder has neither pendientes/ nor enviados/. That gives no rows and zero
        // counts rather than a failure.
        QTemporaryDir vacia;
        const ListadoPanel l = ListarSolicitudes(vacia.path() + "/", true, true);
        QVERIFY(l.filas.empty());
        QCOMPARE(l.pendientes, 0);
        QCOMPARE(l.enviadas, 0);
    }

    // One header press: equal keys keep their order in both directions; dates compare as
    // dates, not as "dd/mm/yyyy" text.
    void orden_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<bool>("ascendente");
        QTest::addColumn<QStringList>("esperado");
        // Names compare without case: A1 < A2 < B < C < C2. Descending is the exact reverse.
        QTest::newRow("nombre asc") << int(kColSolicitud) << true << QStringList{"a1", "A2", "b", "C", "c2"};
        QTest::newRow("nombre desc") << int(kColSolicitud) << false << QStringList{"c2", "C", "b", "A2", "a1"};
        // a1 and A2 share 2021-06-15T10:00:00 and stay in input order, a1 first, in both
        // directions.
        QTest::newRow("fecha asc") << int(kColFecha) << true << QStringList{"b", "C", "a1", "A2", "c2"};
        QTest::newRow("fecha desc") << int(kColFecha) << false << QStringList{"c2", "a1", "A2", "C", "b"};
        // Unsent rows come first in input order (b, a1, c2), then sent ones (C, A2). Descending
        // puts the true group first but keeps each group's input order.
        QTest::newRow("enviada asc") << int(kColEnviada) << true << QStringList{"b", "a1", "c2", "C", "A2"};
        QTest::newRow("enviada desc") << int(kColEnviada) << false << QStringList{"C", "A2", "b", "a1", "c2"};
        // Same rule for the selection flag: the unselected C, b, c2, then the selected a1, A2.
        QTest::newRow("seleccion asc") << int(kColSeleccionar) << true << QStringList{"C", "b", "c2", "a1", "A2"};
        QTest::newRow("seleccion desc") << int(kColSeleccionar) << false << QStringList{"a1", "A2", "C", "b", "c2"};
    }
    void orden()
    {
        QFETCH(int, columna);
        QFETCH(bool, ascendente);
        QFETCH(QStringList, esperado);
        // "b" on 31/12/2019 sorts before "C" on 01/01/2020 though "31/12" > "01/01" as text.
        std::vector<FilaPanel> filas = {
            Fila("C", "2020-01-01T00:00:00", true, false),  Fila("b", "2019-12-31T23:59:59", false, false),
            Fila("a1", "2021-06-15T10:00:00", false, true), Fila("c2", "2022-02-02T00:00:00", false, false),
            Fila("A2", "2021-06-15T10:00:00", true, true),
        };
        // Sorts the vector in place.
        OrdenarFilas(filas, columna, ascendente);
        QCOMPARE(Nombres(filas), esperado);
    }

    void busqueda_data()
    {
        QTest::addColumn<int>("actual");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("entera");
        QTest::addColumn<bool>("mayusculas");
        QTest::addColumn<bool>("abajo");
        QTest::addColumn<int>("esperada");
        // rows: 0 "Obra Norte", 1 "obra sur", 2 "Servicio", 3 "OBRA", 4 "norte"
        QTest::newRow("desde cabecera") << -1 << "obra" << false << false << true << 0;
        QTest::newRow("siguiente") << 0 << "obra" << false << false << true << 1;
        // Starting after row 1, it skips "Servicio" and stops at "OBRA".
        QTest::newRow("salta la actual") << 1 << "obra" << false << false << true << 3;
        // Row 4 "norte" does not match and the search does not wrap to the top, so the result is
        // -1.
        QTest::newRow("sin mas abajo") << 3 << "obra" << false << false << true << -1;
        // With case respected, "Obra Norte" is passed over and "obra sur" is found.
        QTest::newRow("mayusculas") << -1 << "obra" << false << true << true << 1;
        // With entera, the whole name must equal the text. Row 0 only contains the word, so row 3
        // "OBRA" is found.
        QTest::newRow("palabra entera") << -1 << "obra" << true << false << true << 3;
        // No name equals "Obra" exactly once case counts.
        QTest::newRow("entera y mayusculas") << -1 << "Obra" << true << true << true << -1;
        QTest::newRow("hacia arriba") << 4 << "obra" << false << false << false << 3;
        QTest::newRow("arriba hasta la primera") << 1 << "obra" << false << false << false << 0;
        QTest::newRow("arriba desde la primera") << 0 << "obra" << false << false << false << -1;
        // Searching upward with no current row finds nothing, though rows 0 and 4 contain "norte".
        QTest::newRow("arriba sin actual") << -1 << "norte" << false << false << false << -1;
        // A plain search matches any part of the name, ignoring case.
        QTest::newRow("parte") << -1 << "RTE" << false << false << true << 0;
        QTest::newRow("ninguna") << -1 << "xyz" << false << false << true << -1;
    }
    void busqueda()
    {
        QFETCH(int, actual);
        QFETCH(QString, texto);
        QFETCH(bool, entera);
        QFETCH(bool, mayusculas);
        QFETCH(bool, abajo);
        QFETCH(int, esperada);
        const std::vector<FilaPanel> filas
            = {Fila("Obra Norte"), Fila("obra sur"), Fila("Servicio"), Fila("OBRA"), Fila("norte")};
        // The options are given in the order entera, mayusculas, abajo.
        QCOMPARE(BuscarSiguiente(filas, actual, texto, {entera, mayusculas, abajo}), esperada);
    }

    // The control panel clears the program's own leftovers from pendientes/ and its sub-folders
    // when it lists them; a user's copies stay, whatever their names.
    void panelLimpiaPendientes()
    {
        QTemporaryDir raiz;
        const QString c = raiz.path() + QLatin1Char('/');
        const CarpetasTemporales carpetas(c);
        // Every file is written an hour old through EscribirResto.
        QVERIFY(EscribirResto(c + QStringLiteral("pendientes/uno.pol"), "solicitud"));
        QVERIFY(EscribirResto(c + QStringLiteral("pendientes/uno.pol.velmoran-AbCdEf.tmp")));
        QVERIFY(EscribirResto(c + QStringLiteral("pendientes/2024/dos.pol.velmoran-GhIjKl.tmp")));
        QVERIFY(EscribirResto(c + QStringLiteral("pendientes/2024/dos.pol.copia1")));
        QVERIFY(EscribirResto(c + QStringLiteral("pendientes/uno.pol.backup")));
        const ListadoPanel listado = ListarSolicitudes(c, true, true);
        // Only uno.pol is counted. The .copia1, .backup and .tmp names are not counted as pending
        // applications.
        QCOMPARE(listado.pendientes, 1);
        // Both .velmoran-….tmp files are gone, from the top level and from 2024/. The 2024 folder
        // itself and the user's other copies remain.
        QCOMPARE(ContenidoDe(c + QStringLiteral("pendientes")),
                 (QStringList{QStringLiteral("2024"), QStringLiteral("2024/dos.pol.copia1"), QStringLiteral("uno.pol"),
                              QStringLiteral("uno.pol.backup")}));
    }
};

// No widgets are created, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(PruebaPanelDatos)
#include "test_panel_datos.moc"
