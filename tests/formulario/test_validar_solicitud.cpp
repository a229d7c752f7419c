// The whole-application check on the form model: the faults of a blank application in order,
// the group, experience, machinery and year-row cases, and the validators' messages switch.
#include "../data/solicitudes/SolicitudValida.h"
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "document/SolicitudEnBlanco.h"
#include "formulario/FormModel.h"
#include "formulario/ValidarFichero.h"
#include "formulario/ValidarSolicitud.h"
#include "validadores/Avisos.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Registers the lambda type so QTest can hold it in casos_data's "cambio" column and QFETCH can
// read it back.
Q_DECLARE_METATYPE(std::function<void(FormModel &)>)

namespace {

using Cambio = std::function<void(FormModel &)>;
// The page 11 years the blank application reports, 2023 to 2025 (2022 + n), are the three up to
// this reference year.
const QDate kHoy(2026, 5, 10); // reference year 2025

// Both the display name and the page come in as strings, for example Vacio("CP", "1") for Ecp.
QString Vacio(const QString &campo, const QString &pagina)
{
    return QStringLiteral("El campo '%1' de la página %2 no puede estar vacío.").arg(campo, pagina);
}

// What a blank new works application reports, in order.
QList<QPair<QString, QString>> FallosEnBlanco()
{
    // Each pair is (message, field), in exactly the order ValidarFichero reports them; the
    // comparison in solicitudEnBlancoDeObras is positional.
    QList<QPair<QString, QString>> f;
    // A appends one message with a fixed Latin-1 field. The loops that build numbered field names
    // append directly.
    const auto A = [&f](const QString &mensaje, const char *campo) { f.append({mensaje, QString::fromLatin1(campo)}); };
    A(QStringLiteral("Debe indicar si solicita clasificación por primera vez o no en la página 1."), "Csoli1");
    A(QStringLiteral("Debe indicar si está clasificado o ha solicitado clasificación anteriormente a la Administración "
                     "General del Estado o no en la página 1."),
      "Csoli3");
    A(QStringLiteral("Debe indicar si está clasificado o ha solicitado clasificación anteriormente a la Administración "
                     "de la(s) Comunidad(es) Autónoma(s) o no en la página 1."),
      "Csoli4");
    A(Vacio(QStringLiteral("Empresa"), QStringLiteral("1")), "Enombre");
    A(Vacio(QStringLiteral("Domicilio"), QStringLiteral("1")), "Edomicilio");
    A(Vacio(QStringLiteral("Población"), QStringLiteral("1")), "Bpoblacion");
    // Population and province are reported as two faults that both point to Bpoblacion.
    A(Vacio(QStringLiteral("Provincia"), QStringLiteral("1")), "Bpoblacion");
    A(Vacio(QStringLiteral("CP"), QStringLiteral("1")), "Ecp");
    A(Vacio(QStringLiteral("Móvil"), QStringLiteral("1")), "Emovil");
    A(Vacio(QStringLiteral("Correo electrónico"), QStringLiteral("1")), "Ecorreoe");
    A(Vacio(QStringLiteral("CIF"), QStringLiteral("2")), "Eanif");
    A(Vacio(QStringLiteral("Pais"), QStringLiteral("2")), "Eapais");
    A(Vacio(QStringLiteral("Nombre del representante"), QStringLiteral("2")), "Erepresentante");
    A(Vacio(QStringLiteral("NIF del Representante"), QStringLiteral("2")), "Erepnif");
    A(Vacio(QStringLiteral("En Calidad de"), QStringLiteral("2")), "Erepcal");
    A(QStringLiteral("La tabla 'Grupo - Subgrupos' de actividades de la página 2 no puede estar vacía."), "Pgrupos");
    A(Vacio(QStringLiteral("Inscrita en el registro"), QStringLiteral("5")), "Eregistro");
    A(Vacio(QStringLiteral("Población del registro"), QStringLiteral("5")), "Eregpob");
    A(Vacio(QStringLiteral("Fecha de inscripción"), QStringLiteral("5")), "Efechains");
    A(Vacio(QStringLiteral("Fecha de Inicio"), QStringLiteral("5")), "Efechaini");
    A(Vacio(QStringLiteral("Capital Social"), QStringLiteral("5")), "Ecasocial");
    A(QStringLiteral("La tabla 'Relación de escrituras sociales' de la página 5 no puede estar vacía."), "Sescrituras");
    A(QStringLiteral("La tabla 'Apoderados' de la página 10 no puede estar vacía."), "Sapoderados");
    A(QStringLiteral("La tabla 'Dirección o Gerencia' de la página 10 no puede estar vacía."), "Sdireccion");
    // Each entry pairs a field stem with its label. The field is the stem plus the year number 1
    // to 3, so Ecapsus1 is 'Capital' for 2023.
    const char *const finanzas[][2] = {
        {"Ecapsus", "Capital"},
        {"Eprimemi", "Prima de emisión"},
        {"Eresre", "Reservas"},
        {"Eres", "(Acciones y participaciones en patrimonio propias)"},
        {"Ereejer", "Resultados de ejercicios anteriores"},
        {"Epergan", "Otras aportaciones de socios"},
        {"Edivacuen", "Resultado de ejercicio"},
        {"Eaccprop", "(Dividendo a cuenta)"},
        {"Eotrosinstrumentos", "Otros instrumentos de patrimonio neto"},
        {"Efondospropios", "Fondos propios"},
        {"Eajustescambio", "Ajustes por cambio de valor"},
        {"Esubvenciones", "Subvenciones, donaciones y legados recibidos"},
    };
    // The year is the outer loop, so all twelve 2023 faults come before any 2024 one: 36 faults in
    // all.
    for (int n = 1; n <= 3; ++n)
        for (const auto &fila : finanzas)
            f.append({QStringLiteral("El campo '%1' correspondiente al año %2 de la página 11 no puede estar vacío.")
                          .arg(QString::fromUtf8(fila[1]))
                          .arg(2022 + n),
                      QString::fromLatin1(fila[0]) + QString::number(n)});
    // The two faults alternate within each year: Eingresos1, Eobrassub1, Eingresos2, Eobrassub2,
    // and so on.
    for (int n = 1; n <= 3; ++n) {
        f.append({QStringLiteral("El campo 'Ingresos totales' correspondiente al año %1 de la página 11 no puede estar "
                                 "vacío.")
                      .arg(2022 + n),
                  QStringLiteral("Eingresos%1").arg(n)});
        f.append({QStringLiteral("El campo 'Importe de las obras' correspondiente al año %1 de la página 11 no puede "
                                 "estar vacío.")
                      .arg(2022 + n),
                  QStringLiteral("Eobrassub%1").arg(n)});
    }
    // Labelled "Número de trabajadores 1" to "7" in this array order, whatever the field names
    // say.
    const char *const trabajadores[]
        = {"Enumtratc1", "Enumtratc2", "Enumtratc3", "Enumtratc4", "Enumtratc5", "Enotecnicos", "Eencargados"};
    for (int i = 0; i < 7; ++i)
        A(Vacio(QStringLiteral("Número de trabajadores %1").arg(i + 1), QStringLiteral("12")), trabajadores[i]);
    // Spadmin gets two faults in a row: first the empty table, then its row 1 as incomplete.
    A(QStringLiteral("La tabla 'efectivos medios personales' de la página 13 no puede estar vacía."), "Spadmin");
    A(QStringLiteral("La fila 1 de la tabla 'efectivos medios personales' de la página 13 no está completa."),
      "Spadmin");
    A(Vacio(QStringLiteral("Número medio de trabajadores"), QStringLiteral("13")), "Eobreros");
    A(QStringLiteral("La tabla 'Maquinaria' de la página 14 no puede estar vacía."), "Smaquinaria");
    // Same pair for Sexperiencia: empty table first, then row 1 incomplete.
    A(QStringLiteral("La tabla 'Experiencia en la ejecución de obras' de la página 16 no puede estar vacía."),
      "Sexperiencia");
    A(QStringLiteral("La fila 1 de la tabla 'Experiencia en la ejecución de obras' de la página 16 no está completa."),
      "Sexperiencia");
    // Five page 18 rows, each giving Administraciones before particulares: Eadmon1, Eparticular1,
    // Eadmon2…
    for (int n = 1; n <= 5; ++n) {
        f.append({Vacio(QStringLiteral("Importe Administraciones%1").arg(n), QStringLiteral("18")),
                  QStringLiteral("Eadmon%1").arg(n)});
        f.append({Vacio(QStringLiteral("Importe particulares%1").arg(n), QStringLiteral("18")),
                  QStringLiteral("Eparticular%1").arg(n)});
    }
    return f;
}

// Keeps only message and field, so other members such as pagina do not enter the list comparison.
QList<QPair<QString, QString>> Pares(const QList<FalloSolicitud> &fallos)
{
    QList<QPair<QString, QString>> pares;
    for (const FalloSolicitud &f : fallos)
        pares.append({f.mensaje, f.campo});
    return pares;
}

// fila is the 1-based number shown in messages, while model rows are 0-based: changing row index 1
// in casos yields "La fila 2…".
QString Experiencia(int fila, const char *que)
{
    return QStringLiteral("La fila %1 de la tabla 'Experiencia en la ejecución de obras' de la página 16 %2")
        .arg(fila)
        .arg(QString::fromUtf8(que));
}

} // namespace

class PruebaValidarSolicitud : public QObject {
    Q_OBJECT
private slots:
    void solicitudEnBlancoDeObras()
    {
        // QTemporaryDir removes itself and the written file when it goes out of scope.
        QTemporaryDir dir;
        const QString fichero = dir.filePath(QStringLiteral("blanca.pol"));
        QFile f(fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(TextoSolicitudEnBlanco(QStringLiteral("O")));
        // Closing flushes the text to disk before ValidarFichero opens the file by its path.
        f.close();
        const QList<FalloSolicitud> fallos = ValidarFichero(fichero, kHoy);
        const QList<QPair<QString, QString>> esperados = FallosEnBlanco();
        const QList<QPair<QString, QString>> obtenidos = Pares(fallos);
        // Comparing pair by pair up to the shorter list reports the first differing fault. The
        // size check afterwards catches missing or extra ones.
        for (int i = 0; i < std::min(esperados.size(), obtenidos.size()); ++i)
            QCOMPARE(obtenidos[i], esperados[i]);
        QCOMPARE(obtenidos.size(), esperados.size());
        // Each fault names the page of its control.
        QCOMPARE(fallos.first().pagina, 0);
        QCOMPARE(NombrePaginaFallo(fallos.last().pagina), QStringLiteral("Pág. 18"));
    }

    // A stored CIF the exit rule refuses survives the load (which runs that rule) and is reported
    // as what it is, not as an empty field.
    void cifErroneoDelFicheroSeConservaYSeRehusa()
    {
        // CarpetaFuentes gives the source tree, so the stored .pol is read from tests/data, not
        // from the build folder.
        const QString fichero = CarpetaFuentes() + QStringLiteral("/tests/data/solicitudes/obras-cif-erroneo.pol");
        QStringList mensajes;
        for (const FalloSolicitud &f : ValidarFichero(fichero, kHoy))
            mensajes << f.mensaje;
        // On failure every reported message is printed, joined with '|'.
        QVERIFY2(mensajes.contains(QStringLiteral("Debe introducir un CIF válido.")), qPrintable(mensajes.join(u'|')));
        QVERIFY(!mensajes.contains(QStringLiteral("El campo 'CIF' de la página 2 no puede estar vacío.")));
    }

    void ficheroIlegibleSeInformaConElMotivo()
    {
        QTemporaryDir dir;
        // try/catch is used instead of QVERIFY_THROWS_EXCEPTION so the exception's message can be
        // checked too.
        try {
            // A fresh temporary directory is empty, so this path cannot exist.
            ValidarFichero(dir.filePath(QStringLiteral("no-existe.pol")), kHoy);
            // Reached only if ValidarFichero returned instead of throwing.
            QFAIL("un fichero que no existe no se puede validar");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().startsWith(QStringLiteral("No se puede abrir la solicitud")), qPrintable(e.mensaje()));
        }
    }

    // Each row picks the kind (true for works), a change applied to a complete filled model, and
    // the messages expected in order. An empty list means no fault at all.
    void casos_data()
    {
        QTest::addColumn<bool>("obras");
        QTest::addColumn<Cambio>("cambio");
        QTest::addColumn<QStringList>("mensajes");

        // The do-nothing change shows that RellenarValida alone yields a fault-free application of
        // each kind.
        QTest::newRow("obras completa") << true << Cambio([](FormModel &) {}) << QStringList();
        QTest::newRow("servicios completa") << false << Cambio([](FormModel &) {}) << QStringList();

        const QString grupo = QStringLiteral(
            "El grupo-subgrupo %1 introducido en la tabla 'Grupos-Subgrupos' de la página 2 no es correcto.");
        // The expected list holds both of Sgrupos2's groups and nothing from Sgrupos1 or Sgrupos3.
        // Every row of the first table that reports is listed, and later tables are not looked at.
        QTest::newRow("servicios: la búsqueda para tras la tabla que informó") << false << Cambio([](FormModel &m) {
            m.EstablecerCeldas(QStringLiteral("Sgrupos1"), {{QStringLiteral("O"), QStringLiteral("1")}});
            m.EstablecerCeldas(
                QStringLiteral("Sgrupos2"),
                {{QStringLiteral("N"), QStringLiteral("1")}, {QStringLiteral("L"), QStringLiteral("2")}});
            m.EstablecerCeldas(QStringLiteral("Sgrupos3"), {{QStringLiteral("U"), QStringLiteral("2")}});
        }) << QStringList{grupo.arg(QStringLiteral("N-1")), grupo.arg(QStringLiteral("L-2"))};
        // The same N-1 that services refuse passes in a works application.
        QTest::newRow("obras admite cualquier grupo") << true << Cambio([](FormModel &m) {
            m.EstablecerCeldas(QStringLiteral("Sgrupos2"), {{QStringLiteral("N"), QStringLiteral("1")}});
        }) << QStringList();

        // Columns 1 and 2 of an experience row hold the group and the subgroup.
        QTest::newRow("servicios: V-8 en una fila completa de experiencia")
            << false << Cambio([](FormModel &m) {
                   QStringList fila = m.Fila(QStringLiteral("Sexperiencia"), 0);
                   fila[1] = QStringLiteral("V");
                   fila[2] = QStringLiteral("8");
                   m.EstablecerFila(QStringLiteral("Sexperiencia"), 0, fila);
               })
            << QStringList{QStringLiteral("El grupo-subgrupo V-8 introducido en la tabla 'Experiencia en la ejecución "
                                          "de obras' de la página 16 no es correcto.")};
        // Row index 1 reports as "fila 2". With cell 4 also empty, only the incompleteness is
        // reported, not the "--" subgroup.
        QTest::newRow("subgrupo -- con una celda vacía: sólo incompleta") << true << Cambio([](FormModel &m) {
            QStringList fila = m.Fila(QStringLiteral("Sexperiencia"), 1);
            fila[2] = QStringLiteral("--");
            fila[4].clear();
            m.EstablecerFila(QStringLiteral("Sexperiencia"), 1, fila);
        }) << QStringList{Experiencia(2, "no está completa.")};
        // With every other cell filled, "--" is reported as an invalid subgroup of row index 0,
        // "fila 1".
        QTest::newRow("subgrupo -- en una fila completa")
            << true << Cambio([](FormModel &m) {
                   QStringList fila = m.Fila(QStringLiteral("Sexperiencia"), 0);
                   fila[2] = QStringLiteral("--");
                   m.EstablecerFila(QStringLiteral("Sexperiencia"), 0, fila);
               })
            << QStringList{QStringLiteral("El subgrupo para la fila 1 de la tabla 'Experiencia en la ejecución de "
                                          "obras' de la página 16 no es válido.")};
        // Columns 9 to 13 of an experience row are the year cells. Clearing them gives no fault in
        // a services application.
        QTest::newRow("servicios no exige los años de la experiencia") << false << Cambio([](FormModel &m) {
            QStringList fila = m.Fila(QStringLiteral("Sexperiencia"), 0);
            for (int c = 9; c < 14; ++c)
                fila[c].clear();
            m.EstablecerFila(QStringLiteral("Sexperiencia"), 0, fila);
        }) << QStringList();
        // EstablecerCelda takes the column before the row, so this clears column 13 of row 0 only.
        QTest::newRow("obras sí exige los años de la experiencia")
            << true << Cambio([](FormModel &m) { m.EstablecerCelda(QStringLiteral("Sexperiencia"), 13, 0, QString()); })
            << QStringList{Experiencia(1, "no está completa.")};

        const QString maquina = QStringLiteral("El 'Valor Actual' para la fila %1 de la tabla 'Maquinaria' de la "
                                               "página 14 es superior al 'Coste de Adquisición'.");
        // Row index 1 gets value 96001 in column 3, above its cost. Row index 2 loses its column 2
        // cost, so the cost reads as 0. The row inserted at index 3 has value 5 above cost 1 but
        // an empty column 0, and it is not reported: only "fila 2" and "fila 3" are.
        QTest::newRow("maquinaria: filas numeradas, coste vacío se lee 0, fila sin tipo no cuenta")
            << true << Cambio([](FormModel &m) {
                   m.EstablecerCelda(QStringLiteral("Smaquinaria"), 3, 1, QStringLiteral("96001"));
                   m.EstablecerCelda(QStringLiteral("Smaquinaria"), 2, 2, QString());
                   m.InsertarFila(QStringLiteral("Smaquinaria"), 3,
                                  {QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("5")});
               })
            << QStringList{maquina.arg(2), maquina.arg(3)};
        // Row 0 gets value 185000 and row 1 gets "x", which cannot be read as a number. Neither
        // produces a fault.
        QTest::newRow("maquinaria: valor igual al coste y celdas ilegibles no son fallo")
            << true << Cambio([](FormModel &m) {
                   m.EstablecerCelda(QStringLiteral("Smaquinaria"), 3, 0, QStringLiteral("185000"));
                   m.EstablecerCelda(QStringLiteral("Smaquinaria"), 3, 1, QStringLiteral("x"));
               })
            << QStringList();

        // Emptying the year E6bano3 stops Eadmon3 and Eparticular3 from being required. Eadmon4
        // keeps its year, so only it is reported.
        QTest::newRow("obras: año vacío en la página 18 no exige su fila") << true << Cambio([](FormModel &m) {
            m.EstablecerTexto(QStringLiteral("E6bano3"), QString());
            m.EstablecerTexto(QStringLiteral("Eadmon3"), QString());
            m.EstablecerTexto(QStringLiteral("Eparticular3"), QString());
            m.EstablecerTexto(QStringLiteral("Eadmon4"), QString());
        }) << QStringList{Vacio(QStringLiteral("Importe Administraciones4"), QStringLiteral("18"))};
        // In a services application, giving row 1 a year and emptying its Eadmon1 reports nothing.
        QTest::newRow("servicios no mira las dos primeras filas de la página 18") << false << Cambio([](FormModel &m) {
            m.EstablecerTexto(QStringLiteral("E6bano1"), QStringLiteral("2021"));
            m.EstablecerTexto(QStringLiteral("Eadmon1"), QString());
        }) << QStringList();

        QTest::newRow("cuentas de cotización: una línea escrita a medias")
            << true << Cambio([](FormModel &m) {
                   m.EstablecerTexto(QStringLiteral("Efinf4fin"), QStringLiteral("01/01/2026"));
               })
            << QStringList{Vacio(QStringLiteral("Nº cuenta cotización 4"), QStringLiteral("4")),
                           Vacio(QStringLiteral("Fecha inicio cotización 4"), QStringLiteral("4"))};
        // With Cccotizacion clear, an empty account 1 is not reported.
        QTest::newRow("cuentas de cotización sin marcar no se miran") << true << Cambio([](FormModel &m) {
            m.EstablecerMarcado(QStringLiteral("Cccotizacion"), false);
            m.EstablecerTexto(QStringLiteral("Encc1"), QString());
        }) << QStringList();
        QTest::newRow("IAE marcado sin datos")
            << true << Cambio([](FormModel &m) { m.EstablecerMarcado(QStringLiteral("Calta5"), true); })
            << QStringList{Vacio(QStringLiteral("Fecha alta5 IAE"), QStringLiteral("8")),
                           Vacio(QStringLiteral("Epígrafe5 IAE"), QStringLiteral("8")),
                           Vacio(QStringLiteral("Descripción5 IAE"), QStringLiteral("8"))};
        // With all three boxes clear, a single message asks for one to be ticked.
        QTest::newRow("certificados: oposición sin casillas")
            << true << Cambio([](FormModel &m) {
                   for (const char *c : {"Cautorizajunta1", "Cautorizajunta2", "Cautorizajunta3"})
                       m.EstablecerMarcado(QString::fromLatin1(c), false);
               })
            << QStringList{
                   QStringLiteral("Debe marcar una casilla del bloque 'Si desea manifestar su oposición expresa "
                                  "a que la Secretaria ...' de la página 3.")};
        // Only the first two emptied dates are reported, in that order.
        QTest::newRow("certificados: fechas pedidas por la oposición")
            << true << Cambio([](FormModel &m) {
                   m.EstablecerTexto(QStringLiteral("efaeat"), QString());
                   m.EstablecerTexto(QStringLiteral("Efconshda"), QString());
                   m.EstablecerTexto(QStringLiteral("efss"), QString()); // its box is clear: not asked
               })
            << QStringList{Vacio(QStringLiteral("Fecha certificación de la AEAT"), QStringLiteral("3")),
                           Vacio(QStringLiteral("Fecha certificación de la Varenta"), QStringLiteral("3"))};
        // Setting AB to index 0 changes the rules. The empty Eanif is reported under the label
        // 'NIF', the annual accounts box becomes a fault, and the empty Eregistro and Sapoderados
        // are not reported.
        QTest::newRow("empresario individual: NIF, cuentas de sociedades; sin datos de sociedad")
            << true << Cambio([](FormModel &m) {
                   m.EstablecerIndice(QStringLiteral("AB"), 0);
                   m.EstablecerTexto(QStringLiteral("Eanif"), QString());
                   m.EstablecerTexto(QStringLiteral("Eregistro"), QString());
                   m.EstablecerCeldas(QStringLiteral("Sapoderados"), {});
               })
            << QStringList{Vacio(QStringLiteral("NIF"), QStringLiteral("2")),
                           QStringLiteral("El campo 'Cuentas anuales de sociedades.. ' de la página 3 no puede estar "
                                          "marcado al tratarse de un empresario individual.")};
        // An empty Eotroorg is reported as a page 9 fault.
        QTest::newRow("otros órganos sin especificar")
            << true << Cambio([](FormModel &m) { m.EstablecerTexto(QStringLiteral("Eotroorg"), QString()); })
            << QStringList{Vacio(QStringLiteral("otros tipos de órganos"), QStringLiteral("9"))};
        // Values a file may hold that the field's own rule refuses: refused with that rule's message.
        QTest::newRow("CIF con el carácter de control erróneo") << true << Cambio([](FormModel &m) {
            // A non-empty but wrong CIF gets the CIF rule's message, not the empty-field one.
            m.EstablecerTexto(QStringLiteral("Eanif"), QStringLiteral("B45123456"));
        }) << QStringList{QStringLiteral("Debe introducir un CIF válido.")};
        // Refused with the same message ComprobarCampo gives for a future date.
        QTest::newRow("fecha de firma posterior a hoy") << true << Cambio([](FormModel &m) {
            m.EstablecerTexto(QStringLiteral("Efecha"), QStringLiteral("01/01/2099"));
        }) << QStringList{QStringLiteral("La fecha no debe ser posterior a la fecha de hoy.")};
        // A well-formed impossible date gets the format message, here in a services application.
        QTest::newRow("fecha de firma imposible") << false << Cambio([](FormModel &m) {
            m.EstablecerTexto(QStringLiteral("Efecha"), QStringLiteral("31/02/2020"));
        }) << QStringList{QStringLiteral("Debe introducir una fecha válida (dd/mm/aaaa). Por ejemplo: 30/12/2000")};
        // Column 2 of row index 1 is cleared, so the message names "fila 2".
        QTest::newRow("fila de personal incompleta")
            << true << Cambio([](FormModel &m) { m.EstablecerCelda(QStringLiteral("Spadmin"), 2, 1, QString()); })
            << QStringList{QStringLiteral(
                   "La fila 2 de la tabla 'efectivos medios personales' de la página 13 no está completa.")};
    }
    // Starts from the complete application RellenarValida builds for the kind, applies the row's
    // change, and compares the whole message list in order, so any extra fault fails.
    void casos()
    {
        QFETCH(bool, obras);
        QFETCH(Cambio, cambio);
        QFETCH(QStringList, mensajes);
        FormModel m;
        relleno::RellenarValida(m, obras);
        cambio(m);
        QStringList obtenidos;
        for (const FalloSolicitud &f : ValidarSolicitud(m))
            obtenidos << f.mensaje;
        QCOMPARE(obtenidos, mensajes);
    }

    // A blank model is validated once with each guard value. Faults are found, and MostrarAvisos()
    // still reads the guard's value after ValidarSolicitud returns.
    void avisosVuelvenASuEstado()
    {
        FormModel m;
        for (const bool antes : {true, false}) {
            // The guard is declared inside the loop, so each iteration sets its own value for that
            // pass only.
            const MostrarAvisosTemporal guarda(antes);
            QVERIFY(!ValidarSolicitud(m).isEmpty());
            QCOMPARE(MostrarAvisos(), antes);
        }
    }
};

// Runs the tests under a QCoreApplication with no widgets. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(PruebaValidarSolicitud)
#include "test_validar_solicitud.moc"
