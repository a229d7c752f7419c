// The annexes: row checks and their messages, all-or-nothing import into the form model (a
// failed import keeps the rows held), the machinery table fill, counters, and the export read
// back by the importer.
#include "ApoyoPruebas.h"
#include "LibrosPrueba.h"
#include "common/Error.h"
#include "common/FalloEscritura.h"
#include "common/IniCifrado.h"
#include "common/Mensajes.h"
#include "hojas/AnexosModelo.h"
#include "hojas/ExportarAnexo.h"

#include <QSignalSpy>
#include <QtTest>

#include <cerrno>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
const QString kEsperadoMensajeBorrado = QStringLiteral("Se ha borrado correctamente la los datos cargados");
const QString kEsperadoMensajeImportacionCorrecta = QStringLiteral("Se ha realizado correctamente la importación");
// A failed import shows this prefix followed directly by the row message, with no separator added,
// so tests concatenate the two, e.g. prefix plus MensajeFila(21, ...).
const QString kEsperadoMensajeImportacionFallida = QStringLiteral("No se ha podido realizar la importación.\r\n\r\n");
// The only confirmation text the machinery tests accept; their responder aborts the run on any
// other question, so a change here must match the program's wording exactly.
const QString kEsperadoPreguntaVaciarMaquinaria = QStringLiteral(
    "Los datos importados se van a añadir a la tabla 'Parque de maquinaria y equipos de propiedad de la "
    "empresa (o en arrendamiento financiero)'. que ya contiene datos.\r\n\r\n¿Quiere vaciar la tabla "
    "antes de importar los datos?");
// The reason for a failed export follows this prefix, as exportacionFallidaNoDejaNada checks with
// a no-space error.
const QString kEsperadoMensajeExportacionFallida = QStringLiteral("No se ha podido realizar la exportación\r\n\r\n");
} // namespace

namespace {
// A fixed reference date passed to every check, so year limits do not depend on the clock: a
// manufacture year of 2025 counts as future against it.
const QDate kHoy(2024, 6, 1);

// A valid eleven-field personal row. Tests alter index 2 (affiliation number), 6 (occupation
// code), 9 (experience) and 10 (qualification); `gc` fills index 5, where "01" passes but "1" and
// "12" fail.
QStringList Personal(const QString &gc = QStringLiteral("01"))
{
    return {"1", "12345678Z", "281234567890", "GARCÍA LÓPEZ", "ANA", gc, "A", "INGENIERA", "2431", "12", "1"};
}
// A valid four-field technical-assistance row; its date "1-2-2003" is stored normalised as
// "01/02/2003".
QStringList Asistencia() { return {"ESTUDIO TÉCNICO SL", "GEOTECNIA", "1-2-2003", "CERT-2002/15"}; }
// A valid ten-field machinery row with units at index 3, price at 8 and current value at 9; the
// defaults keep value (800) at or below price (1000).
QStringList Maquina(const QString &unidades = QStringLiteral("2"), const QString &precio = QStringLiteral("1000"),
                    const QString &valor = QStringLiteral("800"))
{
    return {"M1", "1", "1", unidades, "1", "EXCAVADORA X", "2010", "2011", precio, valor};
}

// A sheet as the templates lay it out: title, headers, data from row 4.
QList<QStringList> Hoja4(const QList<QStringList> &datos)
{
    // Three leading rows put the first data row on sheet row 4, yet row messages count from the
    // first data row: datos[20] is reported as "fila 21".
    QList<QStringList> hoja{{QStringLiteral("Título")}, {}, {QStringLiteral("CABECERA")}};
    hoja += datos;
    return hoja;
}

// The detail line the checks return for a rejected field; an empty result from ComprobarFilaAnexo
// means the row passed.
QString Incorrecto(const QString &etiqueta)
{
    return QStringLiteral(" · El valor del campo \"") + etiqueta + QStringLiteral("\" es incorrecto");
}

// The full import error for one row: header with the 1-based data row number, a CRLF, then the
// detail line.
QString MensajeFila(int fila, const QString &etiqueta)
{
    return QStringLiteral("Error en la fila %1 del fichero de importación\r\n").arg(fila) + Incorrecto(etiqueta);
}

// Builds a CSV with the same three leading lines as Hoja4 and ';' between fields, encoded as
// Latin-1 with CRLF endings, so data rows are numbered from 1 as in sheets.
QByteArray Csv(const QList<QStringList> &lineas)
{
    QByteArray bytes = "titulo\r\n\r\ncabeceras\r\n";
    for (const QStringList &l : lineas)
        bytes += l.join(QLatin1Char(';')).toLatin1() + "\r\n";
    return bytes;
}
} // namespace

// Each fixture is written into m_dir, which lives as long as the test object, so file names only
// need to be unique within this class.
class PruebaAnexos : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString Ruta(const QString &nombre) { return m_dir.filePath(nombre); }

    // Writes a shared-string .xlsx in the template layout; qFatal stops the whole run because a
    // missing fixture would make the following comparisons meaningless.
    QString Xlsx(const QString &nombre, const QList<QStringList> &datos)
    {
        const QString ruta = Ruta(nombre);
        if (!CrearXlsxTexto(ruta, Hoja4(datos)))
            qFatal("no se pudo crear %s", qPrintable(ruta));
        return ruta;
    }
    // Writes raw bytes, used for CSV files whose exact line endings matter.
    QString Archivo(const QString &nombre, const QByteArray &bytes)
    {
        const QString ruta = Ruta(nombre);
        if (!EscribirTodo(ruta, bytes))
            qFatal("no se pudo escribir %s", qPrintable(ruta));
        return ruta;
    }
    // Turns an import failure into its message so QCOMPARE shows the text; a file that imports
    // without error yields "(sin error)", which never equals an expected message. Only
    // ErrorVelmoran is caught.
    static QString Fallo(Anexo anexo, const QString &ruta)
    {
        try {
            LeerFilasAnexo(anexo, ruta, kHoy);
        } catch (const ErrorVelmoran &e) {
            return e.mensaje();
        }
        return QStringLiteral("(sin error)");
    }

private slots:
    // Button names map to annex types, and an unknown type maps to an empty result rather than a
    // default annex.
    void botones()
    {
        QCOMPARE(TipoDeBoton(QStringLiteral("iMaquinariaBtn")), QStringLiteral("maquinaria"));
        QCOMPARE(TipoDeBoton(QStringLiteral("nPersonalBtn")), QStringLiteral("personal"));
        QCOMPARE(AnexoDeTipo(TipoDeBoton(QStringLiteral("aAsistenciaBtn"))), Anexo::Asistencia);
        QVERIFY(!AnexoDeTipo(QStringLiteral("otro")));
    }

    // The annex is carried as int and cast back in comprobarFila; `guardada` is the row as it must
    // look after a successful check and is only compared when `motivo` is empty.
    void comprobarFila_data()
    {
        QTest::addColumn<int>("anexo");
        QTest::addColumn<QStringList>("fila");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QStringList>("guardada");
        // Takes the row by value, so every case starts from a fresh valid row with one field
        // changed.
        auto cambia = [](QStringList f, int i, const QString &v) {
            f[i] = v;
            return f;
        };
        const int P = int(Anexo::Personal), A = int(Anexo::Asistencia), M = int(Anexo::Maquinaria);
        QTest::newRow("personal válida, tipo en minúscula da igual")
            << P << cambia(Personal(), 0, "9") << QString() << cambia(Personal(), 0, "9");
        QTest::newRow("personal vacía") << P << QStringList() << Incorrecto("Tipo de Identificador de Persona Física")
                                        << QStringList();
        QTest::newRow("naf corto") << P << cambia(Personal(), 2, "123")
                                   << Incorrecto("Número de afiliación a la Seguridad Social") << QStringList();
        QTest::newRow("gc 1 sin cero") << P << Personal("1") << Incorrecto("Grupo de cotización") << QStringList();
        QTest::newRow("o de dos") << P << cambia(Personal(), 6, "AB") << Incorrecto("Código de ocupación Seg. Social")
                                  << QStringList();
        QTest::newRow("experiencia vacía vale")
            << P << cambia(Personal(), 9, "") << QString() << cambia(Personal(), 9, "");
        QTest::newRow("experiencia no entera")
            << P << cambia(Personal(), 9, "1,5") << Incorrecto("Años de experiencia profesional") << QStringList();
        QTest::newRow("titulación 5") << P << cambia(Personal(), 10, "5") << Incorrecto("Titulación académica")
                                      << QStringList();
        QTest::newRow("asistencia normaliza fecha")
            << A << Asistencia() << QString() << cambia(Asistencia(), 2, "01/02/2003");
        QTest::newRow("denominación larga") << A << cambia(Asistencia(), 0, QString(76, 'x'))
                                            << Incorrecto("Denominación o filiación del colaborador") << QStringList();
        QTest::newRow("fecha vacía") << A << cambia(Asistencia(), 2, "") << Incorrecto("Fecha del contrato")
                                     << QStringList();
        QTest::newRow("fecha anterior a 1900")
            << A << cambia(Asistencia(), 2, "31/12/1899") << Incorrecto("Fecha del contrato") << QStringList();
        QTest::newRow("contrato de 51") << A << cambia(Asistencia(), 3, QString(51, 'x'))
                                        << Incorrecto(
                                               "Denominación o núm. certificado de los trabajos en que ha intervenido")
                                        << QStringList();
        QTest::newRow("máquina vacía") << M << QStringList() << Incorrecto("Número de unidades") << QStringList();
        // Leading zeros and a plus sign are dropped on store: "007" becomes "7", "0100" becomes
        // "100", "+50" becomes "50".
        QTest::newRow("007 se guarda 7") << M << Maquina("007", "0100", "+50") << QString()
                                         << Maquina("7", "100", "50");
        QTest::newRow("grupo no numérico")
            << M << cambia(Maquina(), 1, "A") << Incorrecto("Código del grupo de maquinaria") << QStringList();
        QTest::newRow("modalidad 3") << M << cambia(Maquina(), 4, "3") << Incorrecto("Modalidad de disposición")
                                     << QStringList();
        QTest::newRow("fabricación futura")
            << M << cambia(Maquina(), 6, "2025") << Incorrecto("Año de fabricación") << QStringList();
        QTest::newRow("adquisición 1899")
            << M << cambia(Maquina(), 7, "1899") << Incorrecto("Año de adquisición o inicio de uso") << QStringList();
        // 2147483648 is one above the largest signed 32-bit value, so the price is rejected while
        // 2000000000 elsewhere is accepted.
        QTest::newRow("precio de 33 bits")
            << M << Maquina("1", "2147483648", "1") << Incorrecto("Precio de adquisición") << QStringList();
        QTest::newRow("valor vacío") << M << Maquina("1", "5", "") << Incorrecto("Valor estimativo actual")
                                     << QStringList();
        // When both amounts are valid but value exceeds price, the message names the rule instead
        // of a single field.
        QTest::newRow("valor sobre precio")
            << M << Maquina("1", "1000", "1200")
            << Incorrecto("Valor estimativo actual debe ser menor o igual que el Precio de adquisición")
            << QStringList();
    }
    // The check rewrites the row in place, which is why `fila` is compared with `guardada` after
    // the call.
    void comprobarFila()
    {
        QFETCH(int, anexo);
        QFETCH(QStringList, fila);
        QFETCH(QString, motivo);
        QFETCH(QStringList, guardada);
        QCOMPARE(ComprobarFilaAnexo(Anexo(anexo), fila, kHoy), motivo);
        if (motivo.isEmpty())
            QCOMPARE(fila, guardada);
    }

    // A sheet with only the three leading rows fails on its first data row: the personal annex on
    // its first field, the machinery annex on units.
    void filaCuatroVacia()
    {
        QCOMPARE(Fallo(Anexo::Personal, Xlsx("vacia-p.xlsx", {})),
                 MensajeFila(1, "Tipo de Identificador de Persona Física"));
        QCOMPARE(Fallo(Anexo::Maquinaria, Xlsx("vacia-m.xlsx", {})), MensajeFila(1, "Número de unidades"));
    }

    // A bad row 21 names "fila 21" and the annex keeps the rows it had; the counter too.
    void importacionFallidaConservaLoQueHabia()
    {
        // Twenty valid rows followed by one with group "12", so the error falls on data row 21.
        QList<QStringList> datos(20, Personal());
        datos.append(Personal("12"));
        const QString ruta = Xlsx("fila21.xlsx", datos);
        QCOMPARE(Fallo(Anexo::Personal, ruta), MensajeFila(21, "Grupo de cotización"));

        FormModel modelo;
        const QList<QStringList> antes{Personal(), Personal("02")};
        // The annex holds two rows before the import, so the counter reads "2" and the snapshot
        // captures them.
        EstablecerFilasAnexo(modelo, Anexo::Personal, antes);
        const QByteArray foto = modelo.FotoValores();
        QStringList mensajes;
        // Every message is recorded and answered with accept, so the import runs without a user
        // and its messages can be compared.
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            mensajes << texto;
            return int(kRespuestaAceptar);
        });
        // The failed import shows exactly one message and leaves the whole model, the rows and the
        // counter as they were, compared byte for byte through FotoValores.
        QVERIFY(!ComandoImportarAnexo(modelo, Anexo::Personal, ruta));
        QCOMPARE(mensajes, QStringList{kEsperadoMensajeImportacionFallida + MensajeFila(21, "Grupo de cotización")});
        QCOMPARE(modelo.FotoValores(), foto);
        QCOMPARE(FilasAnexo(modelo, Anexo::Personal), antes);
        QCOMPARE(modelo.Texto("Etranumhojas"), QStringLiteral("2"));

        // The good file replaces the annex in one notification per field.
        datos.removeLast();
        // Counts only cell notifications on the personal grid; a row-by-row fill would give 20,
        // all-at-once gives 1.
        int celdas = 0;
        connect(&modelo, &FormModel::Cambio, this, [&](const QString &nombre, Aspecto aspecto) {
            celdas += nombre == QLatin1String("grid_personal") && aspecto == Aspecto::Celdas;
        });
        // With the bad row removed, the twenty valid rows replace the two held rows and the
        // counter becomes "20".
        QVERIFY(ComandoImportarAnexo(modelo, Anexo::Personal, Xlsx("veinte.xlsx", datos)));
        QCOMPARE(mensajes.last(), kEsperadoMensajeImportacionCorrecta);
        QCOMPARE(celdas, 1);
        QCOMPARE(FilasAnexo(modelo, Anexo::Personal).size(), 20);
        QCOMPARE(modelo.Texto("Etranumhojas"), QStringLiteral("20"));
    }

    void huecoEnElIdDeMaquinaria()
    {
        // Row 3 has no id but row 4 has data, so the gap is an error naming row 3 rather than the
        // end of the data.
        QList<QStringList> datos{Maquina(), Maquina(), QStringList{QString(), "1", "1", "2"}, Maquina()};
        QCOMPARE(Fallo(Anexo::Maquinaria, Xlsx("hueco.xlsx", datos)),
                 QStringLiteral(
                     "Error en la fila 3 del fichero de importación\r\n · El campo \"Identificador de la máquina\" "
                     "está vacío y hay filas con datos después de ella"));
        // An empty line followed by nothing ends the data as before.
        datos.removeLast();
        // Removing the last two rows leaves two full rows with nothing after them, and both are
        // read.
        datos.removeLast();
        QCOMPARE(LeerFilasAnexo(Anexo::Maquinaria, Xlsx("fin.xlsx", datos), kHoy).size(), 2);
    }

    // A .xls workbook: its first row imports, the second (A = 2.5) fails on its type.
    void xls()
    {
        // A stored .xls fixture; its second data row holds 2.5 in column A, which the check
        // rejects as an identifier type.
        const QString ruta = QStringLiteral(VELMORAN_SOURCE_DIR "/tests/data/hojas/personal.xls");
        QCOMPARE(Fallo(Anexo::Personal, ruta), MensajeFila(2, "Tipo de Identificador de Persona Física"));
    }

    void texto1252()
    {
        // Ω cannot be stored in the request, and the message names the field and its column letter
        // E (index 4); € and ñ can, and come back unchanged.
        QStringList fila = Personal();
        fila[4] = QStringLiteral("ANA Ω");
        QCOMPARE(Fallo(Anexo::Personal, Xlsx("omega.xlsx", {Personal(), fila})),
                 QStringLiteral(
                     "Error en la fila 2 del fichero de importación\r\n · El campo \"Nombre\" (columna E) contiene "
                     "el carácter «Ω», que no se puede guardar en la solicitud"));
        fila[4] = QStringLiteral("ANA €ñ");
        QCOMPARE(LeerFilasAnexo(Anexo::Personal, Xlsx("euro.xlsx", {fila}), kHoy), QList<QStringList>{fila});
    }

    // A ten-field line fails the column count at row 1; a twelve-field line is accepted with the
    // extra field dropped; a trailing CRLF adds an empty row 2 that fails the count.
    void csv()
    {
        const QString columnas
            = QStringLiteral("Error en la fila 1 del fichero de importación\r\n · El número de columnas es incorrecto");
        QCOMPARE(Fallo(Anexo::Personal, Archivo("diez.csv", Csv({Personal().mid(0, 10)}))), columnas);
        QCOMPARE(LeerFilasAnexo(Anexo::Personal, Archivo("doce.csv", Csv({Personal() << "sobra"})), kHoy),
                 QList<QStringList>{Personal()});
        QCOMPARE(
            Fallo(Anexo::Personal, Archivo("final-vacio.csv", Csv({Personal()}) + "\r\n")),
            QStringLiteral("Error en la fila 2 del fichero de importación\r\n · El número de columnas es incorrecto"));
        // value() returns empty instead of failing if no row or field is read, so a short result
        // fails the comparison rather than crashing.
        QCOMPARE(LeerFilasAnexo(Anexo::Asistencia, Archivo("cuatro.csv", Csv({Asistencia()})), kHoy).value(0).value(2),
                 QStringLiteral("01/02/2003"));
        // ".CSV" is read as a sheet: no column count, the short row fails on its last field.
        QCOMPARE(Fallo(Anexo::Personal, Archivo("diez.CSV", Csv({Personal().mid(0, 10)}))),
                 MensajeFila(1, "Titulación académica"));
    }

    void importarMaquinariaLlenaLaTabla()
    {
        // Confirmation questions are recorded and answered with `respuesta`; other messages are
        // accepted, and an unexpected question aborts the run.
        RaizPrueba raiz;
        FormModel modelo;
        const QString ruta
            = Xlsx("maq.xlsx",
                   {Maquina("007", "1000", "800"),
                    {"M2", "", "", "2000000000", "2", "GRÚA PROPIA", "2000", "2001", "2000000000", "1999999999"}});
        QList<int> preguntas;
        int respuesta = kRespuestaNo;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int tipo) {
            if (tipo == kMensajeConfirmacion) {
                preguntas << tipo;
                if (texto != kEsperadoPreguntaVaciarMaquinaria)
                    qFatal("pregunta inesperada");
                return respuesta;
            }
            return int(kRespuestaAceptar);
        });
        QVERIFY(ComandoImportarAnexo(modelo, Anexo::Maquinaria, ruta));
        QVERIFY(preguntas.isEmpty());
        auto catalogo = CargarIni(QStringLiteral("maquinas"));
        // Group "1" and subgroup "1" are shown padded as "01.01." plus the catalogue name for that
        // pair; the next check makes sure the name exists, so the prefix is not compared alone.
        const QString excavadora = QStringLiteral("01.01.") + catalogo->Valor("01", "01");
        QVERIFY(!catalogo->Valor("01", "01").isEmpty());
        // Columns are description, units, price, value, units × price and units × value: 7 × 1000
        // = 7000 and 7 × 800 = 5600; 2000000000 × 2000000000 = 4000000000000000000 stays exact,
        // beyond 32-bit range.
        const QList<QStringList> tabla{
            {excavadora, "7", "1000", "800", "7000", "5600"},
            {"GRÚA PROPIA", "2000000000", "2000000000", "1999999999", "4000000000000000000", "3999999998000000000"}};
        QCOMPARE(modelo.Celdas("Smaquinaria"), tabla);
        // After importing two rows the current row is index 1 and the counter is "2".
        QCOMPARE(modelo.FilaActual("Smaquinaria"), 1);
        QCOMPARE(modelo.Texto("Emaqnumhojas"), QStringLiteral("2"));

        // With data in the table: No keeps it and adds; Yes empties it first.
        QVERIFY(ComandoImportarAnexo(modelo, Anexo::Maquinaria, ruta));
        // The table now holds data, so the second import asks once; No appends the same rows
        // again, then Yes empties the table before importing.
        QCOMPARE(preguntas.size(), 1);
        QCOMPARE(modelo.Celdas("Smaquinaria"), tabla + tabla);
        respuesta = kRespuestaSi;
        QVERIFY(ComandoImportarAnexo(modelo, Anexo::Maquinaria, ruta));
        QCOMPARE(modelo.Celdas("Smaquinaria"), tabla);
    }

    // The machinery totals and the table's width follow an import, in the import's one batch; an
    // amount the totals cannot read in the rows kept stops the import before anything changes.
    void importarMaquinariaTotalesYAncho()
    {
        RaizPrueba raiz;
        FormModel modelo;
        // A known starting width (721) lets the test see the width change after the import.
        modelo.EstablecerGeometria("Smaquinaria", QRect(30, 306, 721, 620));
        QList<QStringList> maquinas;
        for (int i = 0; i < 37; ++i)
            maquinas << Maquina("1", "10", "8");
        const QString ruta = Xlsx("maq37.xlsx", maquinas);
        RespondedorMensajesTemporal respondedor([](const QString &, int tipo) {
            return tipo == kMensajeConfirmacion ? int(kRespuestaNo) : int(kRespuestaAceptar);
        });
        QSignalSpy cambios(&modelo, &FormModel::Cambio);
        ImportarAnexo(modelo, Anexo::Maquinaria, ruta);
        // 37 rows of one unit at price 10 and value 8 give totals 37 × 10 = 370 and 37 × 8 = 296.
        QCOMPARE(modelo.Texto("Etadquisicioneur"), QStringLiteral("370"));
        QCOMPARE(modelo.Texto("Etactualeur"), QStringLiteral("296"));
        // Loading 37 rows widens the table from 721 to 739.
        QCOMPARE(modelo.Geometria("Smaquinaria").width(), 739);
        // One batch: every field and aspect told once.
        QStringList avisos;
        // Each recorded change becomes "field/aspect"; equal set and list sizes prove no pair was
        // notified twice in the batch.
        for (const QList<QVariant> &a : cambios)
            avisos << a[0].toString() + QLatin1Char('/') + QString::number(int(a[1].value<Aspecto>()));
        QCOMPARE(QSet<QString>(avisos.begin(), avisos.end()).size(), avisos.size());
        QVERIFY(avisos.contains("Smaquinaria/" + QString::number(int(Aspecto::Geometria))));
        QVERIFY(avisos.contains("Etadquisicioneur/" + QString::number(int(Aspecto::Texto))));

        // A kept row that cannot be summed: nothing changes.
        modelo.EstablecerCelda("Smaquinaria", 4, 3, "12x");
        const QByteArray antes = modelo.FotoValores();
        // The import must throw, with a message naming "fila 4" and the bad text, before touching
        // anything: the snapshot and the width stay as they were.
        try {
            ImportarAnexo(modelo, Anexo::Maquinaria, ruta);
            QFAIL("sin error");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains("fila 4") && e.mensaje().contains("12x"), qPrintable(e.mensaje()));
        }
        QCOMPARE(modelo.FotoValores(), antes);
        QCOMPARE(modelo.Geometria("Smaquinaria").width(), 739);
    }

    void borrarDejaContadorCero()
    {
        FormModel modelo;
        // Setting rows also sets each annex counter; the personal counter is set here only to show
        // that deleting another annex leaves it at "1".
        EstablecerFilasAnexo(modelo, Anexo::Asistencia, {Asistencia()});
        EstablecerFilasAnexo(modelo, Anexo::Personal, {Personal()});
        QCOMPARE(modelo.Texto("Easinumhojas"), QStringLiteral("1"));
        QString mensaje;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            mensaje = texto;
            return int(kRespuestaAceptar);
        });
        // Deleting an annex empties its rows, sets its counter to "0", shows one confirmation
        // message and does not touch the other annexes' counters.
        ComandoBorrarAnexo(modelo, Anexo::Asistencia);
        QCOMPARE(mensaje, kEsperadoMensajeBorrado);
        QVERIFY(FilasAnexo(modelo, Anexo::Asistencia).isEmpty());
        QCOMPARE(modelo.Texto("Easinumhojas"), QStringLiteral("0"));
        QCOMPARE(modelo.Texto("Emaqnumhojas"), QStringLiteral("0"));
        QCOMPARE(modelo.Texto("Etranumhojas"), QStringLiteral("1"));
    }

    void nombreYSello()
    {
        // A fixed moment makes the stamp repeatable; each annex puts its own prefix before the
        // same stamp and ends in .xlsx.
        const QDateTime momento(QDate(2000, 1, 1), QTime(0, 0, 1, 5));
        QCOMPARE(NombreExportacion(Anexo::Personal, momento), QStringLiteral("personal_3155846401005.xlsx"));
        QCOMPARE(NombreExportacion(Anexo::Asistencia, momento), QStringLiteral("asistenciaTecnica_3155846401005.xlsx"));
        QCOMPARE(NombreExportacion(Anexo::Maquinaria, momento), QStringLiteral("maquinaria_3155846401005.xlsx"));
    }

    // What is exported reads back the same, and a formula-like text stays text.
    void exportarYLeer()
    {
        RaizPrueba raiz;
        // Formula-like texts starting with =, +, @ or - must come back as the same text, not as
        // computed values.
        const QList<QList<QStringList>> anexos{{Personal(),
                                                [] {
                                                    auto f = Personal();
                                                    f[3] = "=1+1";
                                                    f[4] = "+SUMA(A1)";
                                                    f[7] = "@x";
                                                    f[8] = "-3";
                                                    return f;
                                                }()},
                                               {[] {
                                                   auto f = Asistencia();
                                                   f[2] = "01/02/2003";
                                                   f[3] = "=HIPERVINCULO(\"x\")";
                                                   return f;
                                               }()},
                                               {Maquina("7", "100", "50")}};
        // anexos is indexed by the enum's integer value, so its order must follow the order of the
        // Anexo values.
        for (Anexo anexo : kAnexos) {
            FormModel modelo;
            EstablecerFilasAnexo(modelo, anexo, anexos[int(anexo)]);
            const QString ruta = ExportarAnexo(modelo, anexo);
            QVERIFY(ruta.startsWith(CarpetaExportacion()));
            QVERIFY(ruta.endsWith(QStringLiteral(".xlsx")));
            // The exported sheet keeps the template layout: title in the first cell, headers on
            // the third row, data from the fourth.
            const Hoja hoja = LeerHoja(ruta);
            QCOMPARE(hoja.value(0).value(0), Definicion(anexo).titulo);
            QCOMPARE(hoja.value(2), Definicion(anexo).cabeceras);
            QCOMPARE(LeerFilasAnexo(anexo, ruta, kHoy), anexos[int(anexo)]);
        }
        // One file per annex, so three exports in the same folder must get distinct names.
        QCOMPARE(QDir(CarpetaExportacion()).entryList(QDir::Files).size(), 3);
    }

    void exportarSinFormulas()
    {
        RaizPrueba raiz;
        const QString ruta = Ruta(QStringLiteral("formulas.xlsx"));
        // Writes one row straight to a path; LeerHoja shows it on the fourth row (index 3), with
        // the texts unchanged.
        EscribirAnexoXlsx(ruta, Anexo::Personal, {{"=1+1", "+1", "-1", "@A"}});
        QCOMPARE(LeerHoja(ruta).value(3).mid(0, 4), (QStringList{"=1+1", "+1", "-1", "@A"}));
        // Read the sheet part itself: string cells only, no <f>.
        QProcess unzip;
        // Reads the raw sheet part through python3, which must be on the path; the checks then
        // make sure no formula element (<f> or <f ...>) was written.
        unzip.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import zipfile,sys;print(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())"),
             ruta});
        QVERIFY(unzip.waitForFinished(30000));
        const QByteArray hoja = unzip.readAllStandardOutput();
        QVERIFY(hoja.contains("<sheetData>"));
        QVERIFY(!hoja.contains("<f>"));
        QVERIFY(!hoja.contains("<f "));
    }

    void exportacionFallidaNoDejaNada()
    {
        RaizPrueba raiz;
        FormModel modelo;
        EstablecerFilasAnexo(modelo, Anexo::Personal, {Personal()});
        QString mensaje;
        RespondedorMensajesTemporal respondedor([&](const QString &texto, int) {
            mensaje = texto;
            return int(kRespuestaAceptar);
        });
        {
            // The write failure applies only inside this block, so nothing after it is affected;
            // the export must give up and return an empty path.
            FalloEscrituraTemporal fallo(10, ENOSPC);
            QVERIFY(ComandoExportarAnexo(modelo, Anexo::Personal).isEmpty());
        }
        QVERIFY2(mensaje.startsWith(kEsperadoMensajeExportacionFallida), qPrintable(mensaje));
        QVERIFY2(mensaje.contains(QStringLiteral("No queda espacio libre en el disco.")), qPrintable(mensaje));
        // Hidden files are listed too, so no leftover partial or temporary file may remain after
        // the failure.
        QVERIFY(QDir(CarpetaExportacion()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

// Runs without a GUI application object, so the message responder replaces every dialog.
QTEST_GUILESS_MAIN(PruebaAnexos)
#include "test_anexos.moc"
