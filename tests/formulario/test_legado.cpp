// Older applications: the legacy INI import (keys, tables, pesetas, bounded input, state restored
// on failure) and the adjustment every load runs (net-worth migration by version, staff average,
// rental rows of the older layout, machinery totals, whole-or-nothing loads).
#include "ApoyoPruebas.h"
#include "UsuarioGuion.h"
#include "common/Error.h"
#include "common/LectorIni.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "formulario/AjusteCarga.h"
#include "formulario/ArchivoSolicitudPol.h"
#include "formulario/FormModel.h"
#include "formulario/ImportarSolicitudIni.h"
#include "formulario/MapeoSolicitud.h"
#include "formulario/Pesetas.h"
#include "formulario/ReglasCampos.h"
#include "validadores/Avisos.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Paths resolve under tests/data/legado in the source folder.
QString Legado(const QString &nombre) { return CarpetaFuentes() + QStringLiteral("/tests/data/legado/") + nombre; }

// A new editor's form on 10 May 2006: reference year 2005, years from 1990 to 2010.
struct Formulario {
    FormModel m;
    UsuarioGuion u;
    QStringList mensajes; // MostrarMensaje
    // Records each shown message and accepts it, so an import never waits on a dialog.
    RespondedorMensajesTemporal respondedor{[this](const QString &t, int) {
        mensajes << t;
        return kRespuestaAceptar;
    }};
    // ReglasFormulario reads this flag through its lambda, and the import changes it through the
    // callback in Importar.
    bool interactivo = true;
    QList<bool> interactividad; // what the import set
    // The rules get the model, the scripted user u, the interactive flag, a lambda returning 0 and
    // a fixed date, so date-dependent defaults repeat on every run.
    ReglasFormulario r{m, [this]() -> InterfazUsuario & { return u; }, [this] { return interactivo; }, [] { return 0; },
                       QDate(2006, 5, 10)};

    explicit Formulario(const QString &tipo = QStringLiteral("O"))
    {
        m.EstablecerTexto("Etiposol", tipo);
        // Each entry pairs an up-down with its year box and an offset that shifts its window back
        // from the reference year.
        struct Fila {
            const char *contador, *caja;
            int desplazamiento;
        };
        for (const Fila &f :
             {Fila{"UpDown1", "PBEdit1", 0}, Fila{"UDE3aano1", "E3aano1", 2}, Fila{"UDE3bano1", "E3bano1", 2},
              Fila{"UDEanomed1", "Eanomed1", 0}, Fila{"UDE5bano1", "E5bano1", 4}, Fila{"UDE6aano1", "E6aano1", 4},
              Fila{"UDE6bano1", "E6bano1", 4}}) {
            // For example, UDE6bano1 with offset 4 gets bounds 1986..2006 and position 2001. Those
            // are the 1986 and 2001 that the ventanas rows expect. UDE3aano1 with offset 2 sits at
            // 2003.
            m.EstablecerLimites(f.contador, 1990 - f.desplazamiento, 2010 - f.desplazamiento);
            m.EstablecerPosicion(f.contador, 2005 - f.desplazamiento);
            m.EstablecerTexto(f.caja, QString::number(2005 - f.desplazamiento));
        }
        // Runs once the kind, bounds and year boxes are in place, as a newly opened form would be.
        r.PrimeraPresentacion();
    }
    void Importar(const QString &archivo)
    {
        // The callback logs every interactivity change. completaOtrosControles expects false then
        // true: the import turns interaction off while reading and back on when done.
        ImportarSolicitudIni(Legado(archivo), m, r, [this](bool i) {
            interactivo = i;
            interactividad << i;
        });
    }
    void Ajustar(const QString &version)
    {
        // The adjustment runs with the loading flag on and clears it afterwards. Several tests
        // check that Cargando() is false once it has run.
        r.FijarCargando(true);
        r.AjustarTrasCarga(version);
        r.FijarCargando(false);
    }
};

using Filas = QList<QStringList>;

} // namespace

class PruebaLegado : public QObject {
    Q_OBJECT
private slots:
    void pesetas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Results equal the amount × 1000 / 166.386, rounded: 1000 gives 6010.12, so 6010; 166.386
        // gives exactly 1000; 1000000 gives 6010121.39, so 6010121. The point is a thousands
        // separator and the comma is the decimal mark.
        QTest::newRow("thousands point") << "1.000"
                                         << "6010";
        QTest::newRow("decimal comma") << "166,386"
                                       << "1000";
        QTest::newRow("millions") << "1.000.000"
                                  << "6010121";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("zero") << "0"
                              << "0";
        // "1001" here is not a conversion result. It marks the error path, whose message must
        // begin with that code.
        QTest::newRow("unreadable") << "mil"
                                    << "1001";
    }
    void pesetas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        FormModel m;
        m.EstablecerTexto("Ecapsus1", texto);
        // Column 5 holds the amount in row 0 and "2" in row 1, so a partial column conversion
        // would show up in row 1.
        m.EstablecerCeldas("Sexperiencia", {{"", "", "", "", "", texto}, {"", "", "", "", "", "2"}});
        if (esperado == QLatin1String("1001")) {
            // Both forms, the single field and the table column, must throw on the same text.
            for (const auto &convertir : std::initializer_list<std::function<void()>>{
                     [&] { ConvertirPesetas(m, QStringLiteral("Ecapsus1")); },
                     [&] { ConvertirPesetas(m, QStringLiteral("Sexperiencia"), 5); }}) {
                try {
                    convertir();
                    QFAIL("an unreadable amount was converted");
                } catch (const ErrorVelmoran &e) {
                    QVERIFY2(e.mensaje().startsWith("1001") && e.mensaje().contains(texto), qPrintable(e.mensaje()));
                }
            }
            // Row 1 still holds "2", so a failed conversion writes nothing to the column.
            QCOMPARE(m.Celda("Sexperiencia", 5, 1), QStringLiteral("2")); // the column is left whole
            return;
        }
        ConvertirPesetas(m, QStringLiteral("Ecapsus1"));
        ConvertirPesetas(m, QStringLiteral("Sexperiencia"), 5);
        QCOMPARE(m.Texto("Ecapsus1"), esperado);
        QCOMPARE(m.Celda("Sexperiencia", 5, 0), esperado);
        // Row 1 converts too: 2 × 1000 / 166.386 = 12.02, which rounds to 12.
        QCOMPARE(m.Celda("Sexperiencia", 5, 1), QStringLiteral("12"));
    }

    // Fields of a company application with every group of keys.
    void completa_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        const char *const filas[][2] = {
            {"Enombre", "CONSTRUCCIONES RIBERA SL"},
            {"Eanombre", "CONSTRUCCIONES RIBERA SL"}, // copied by the exits of the company-type rule
            {"Eanif", "B12345674"}, // company keys
            {"LNIF7", "B12345674"},
            {"Encomercial", "RIBERA"},
            {"Eapais", "ESPANA"},
            {"Einicio", "01/02/1990"},
            {"Ctvia", "Calle"}, // btvia for a company: item 6
            {"Mobjsocial", "OBRAS DE EDIFICACION\nY URBANIZACION"},
            {"Eobreros", "12"}, // no Eanomed1 in the file: kept
            // Net-worth block moved to the present layout (no version: older).
            {"Efondospropios1", "1530"},
            {"Eresre1", "250"},
            {"Eres1", "0"},
            {"Eaccprop1", "-20"},
            {"Edivacuen1", "300"},
            {"Epergan1", "0"},
            {"Eotrosinstrumentos1", "0"},
            {"Etotfon1", "1530"},
            {"Ecapsus2", ""}, // an empty column stays empty
            {"Eingresos1", "5000"},
            // Page 18 from "anual" only: the "edit" keys E6bano1 and Eadmon1 are ignored.
            {"E6bano1", "2001"},
            {"E6bano2", "2002"},
            {"Eadmon1", "1200"},
            {"Eparticular1", "300"},
            {"Etotal1", "1500"},
            {"Etotal2", "400"},
            {"Etotaleuros1", "1600"},
            {"Etotaleuros2", "300"},
            // Machinery totals from value × units, pesetas converted.
            {"Etadquisicioneur", "78030"},
            {"Etactualeur", "33015"},
            // Older rental rows carried into the table; their totals by year.
            {"Ealquiler1", "1200"},
            {"Ealquiler2", "800"},
            {"Ealquiler3", "450"},
        };
        // Each data row is named after its field, so a failure names the field. Every row imports
        // the file into a fresh form.
        for (const auto &f : filas)
            QTest::newRow(f[0]) << f[0] << QString::fromUtf8(f[1]);
    }
    void completa()
    {
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        Formulario f;
        f.Importar("completa.ini");
        QCOMPARE(f.m.Texto(campo), esperado);
    }

    void completaOtrosControles()
    {
        Formulario f;
        f.Importar("completa.ini");
        // Exactly one message is shown, the older-version notice, and nothing else.
        QCOMPARE(f.mensajes, QStringList{QString::fromUtf8(kAvisoVersionAntigua)});
        QCOMPARE(f.interactividad, (QList<bool>{false, true}));
        // After the import, warnings are shown again, interaction is restored and the loading flag
        // is off.
        QVERIFY(f.interactivo && MostrarAvisos() && !f.r.Cargando());
        QCOMPARE(f.m.Indice("AB"), 1);
        QCOMPARE(f.m.Indice("Rorgano"), 3);
        QVERIFY(f.m.Marcado("organo4"));
        QVERIFY(f.m.Marcado("Csoli1") && f.m.Marcado("Csoli2N") && !f.m.Marcado("Csoli2"));
        QVERIFY(f.m.Marcado("Ccanuales"));
    }

    void completaTablas_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<Filas>("esperado");
        // Eight pairs: row 0 of the six grids, then row 1 of the first two; "4.Edificaciones"
        // gives 4, a subgroup without a point gives nothing.
        QTest::newRow("Sgrupos1") << "Sgrupos1" << Filas{{"C", "4"}, {"K", "7"}};
        QTest::newRow("Sgrupos2") << "Sgrupos2" << Filas{{"C", "2"}, {"A", "1"}};
        QTest::newRow("Sgrupos3") << "Sgrupos3" << Filas{{"E", ""}};
        QTest::newRow("Sgrupos6") << "Sgrupos6" << Filas{{"J", "2"}};
        QTest::newRow("Sescrituras") << "Sescrituras"
                                     << Filas{{"Constitucion", "01/03/1990"}, {"Ampliacion de capital", "05/06/1998"}};
        QTest::newRow("Scadmin") << "Scadmin" << Filas{{"GARCIA LOPEZ", "ANA", "ADMINISTRADORA", "12345678Z"}};
        QTest::newRow("Sapoderados") << "Sapoderados"
                                     << Filas{{"PEREZ RUIZ", "LUIS", "APODERADO", "87654321X", "10/10/2000",
                                               "11/10/2000"}};
        QTest::newRow("Sdireccion") << "Sdireccion" << Filas{{"SANZ MOLINA", "EVA", "GERENTE", "11111111H"}};
        // padmin 2: categoria0 (missing) and categoria1 are read, then the empty first row goes.
        QTest::newRow("Spadmin") << "Spadmin" << Filas{{"Oficial de primera", "", "", ""}};
        QTest::newRow("Smaquinaria") << "Smaquinaria"
                                     << Filas{{"Grua torre", "2", "30000", "12000", "60000", "24000"},
                                              {"Hormigonera", "3", "6010", "3005", "18030", "9015"}};
        QTest::newRow("Smateriales") << "Smateriales"
                                     << Filas{{"2001", "ALQUILERES SUR", "1200", "GRUA", "2"},
                                              {"2002", "MAQUINAS NORTE", "800", "EXCAVADORA", "1"},
                                              {"2003", "", "450", "", ""}};
        QTest::newRow("Sexperiencia") << "Sexperiencia"
                                      << Filas{{"CERT-1", "C", "2", "Reforma de escuela", "Ayuntamiento", "1500000", "",
                                                "", "", "100000", "", "200000", "", ""},
                                               {"CERT-2", "G", "6", "Camino rural", "Diputacion", "90000", "", "", "",
                                                "", "", "", "", "45000"}};
    }
    void completaTablas()
    {
        QFETCH(QString, tabla);
        QFETCH(Filas, esperado);
        Formulario f;
        f.Importar("completa.ini");
        QCOMPARE(f.m.Celdas(tabla), esperado);
    }

    void pesetasDelFichero_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("C3pts1: Ecapsus1 1.000") << "Ecapsus1"
                                                << "6010";
        QTest::newRow("C3pts2 unset") << "Ecapsus2"
                                      << "2000";
        QTest::newRow("C3pts2b") << "Eingresos2"
                                 << "1000";
        QTest::newRow("C5bpts1: year 1 rows") << "Eimporte1"
                                              << "301";
        QTest::newRow("C5bpts2 unset") << "Eimporte6"
                                       << "70";
        QTest::newRow("Cx1pts") << "Eadmon1"
                                << "6010";
        QTest::newRow("Cx1pts other column") << "Eparticular1"
                                             << "3005";
        QTest::newRow("admoneur2 absent, Cx2pts unset") << "Eadmon2"
                                                        << "1000";
        QTest::newRow("admoneur3 present and empty") << "Eadmon3"
                                                     << "6010";
        QTest::newRow("admoneur3 other column") << "Eparticular3"
                                                << "12020";
        // 6010 + 12020 = 18030, so the row total is summed after both columns are converted.
        QTest::newRow("row total after conversion") << "Etotal3"
                                                    << "18030";
    }
    void pesetasDelFichero()
    {
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        Formulario f;
        f.Importar("pesetas.ini");
        QCOMPARE(f.m.Texto(campo), esperado);
    }

    void pesetasExperiencia()
    {
        Formulario f;
        f.Importar("pesetas.ini");
        const QStringList fila = f.m.Fila("Sexperiencia", 0);
        QCOMPARE(fila[5], QStringLiteral("6010")); // contract, C6apts
        QCOMPARE(fila[9], QStringLiteral("3000")); // first year, C6apts1 unset
        QCOMPARE(fila[11], QStringLiteral("12020")); // third year, C6apts3
    }

    // The company type is set before the check boxes, so an individual entrepreneur's boxes
    // survive; and the staff average of the older layout runs for a file that gives Eanomed1.
    void empresarioIndividual()
    {
        Formulario f;
        f.Importar("individual.ini");
        QCOMPARE(f.m.Indice("AB"), 0);
        QCOMPARE(f.m.Indice("Ctvia"), 0); // tvia, not btvia
        QVERIFY(f.m.Marcado("Ccanuales2"));
        QVERIFY(f.m.Marcado("Cart20") && f.m.Habilitado("Efart20"));
        // The registry prompt never appears, because the company type is not asked for during the
        // import.
        QVERIFY(f.u.preguntas.isEmpty()); // registry data, yet the type never asks, so it never flips
        QCOMPARE(f.m.Texto("Eregistro"), QString());
        QCOMPARE(f.m.Texto("Eanif"), QStringLiteral("12345678Z"));
        QVERIFY(!f.u.mensajes.contains(
            QStringLiteral("No es posible marcar esta opción al tratarse de una empresa social")));
    }

    void promedioPersonal_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("obreros");
        // A file that gives Eanomed1 runs the staff-average step, which leaves 0. Without that key
        // the file's 7 is kept.
        QTest::newRow("Eanomed1 2001") << "individual.ini"
                                       << "0";
        QTest::newRow("no Eanomed1") << "sin_anomed.ini"
                                     << "7";
    }
    void promedioPersonal()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, obreros);
        Formulario f;
        f.Importar(archivo);
        QCOMPARE(f.m.Texto("Eobreros"), obreros);
    }

    // An empty file: the information message and the application of a new editor.
    void ficheroVacio()
    {
        Formulario f;
        f.Importar("vacio.ini");
        QCOMPARE(f.mensajes, QStringList{QString::fromUtf8(kAvisoVersionAntigua)});
        // The reference is a fresh form adjusted with no version, which is what an empty file
        // should yield.
        Formulario nuevo;
        nuevo.Ajustar(QString());
        const QStringList antes = QString::fromUtf8(nuevo.m.FotoValores()).split('\n');
        const QStringList despues = QString::fromUtf8(f.m.FotoValores()).split('\n');
        // value(i) gives an empty string past the end, so a shorter snapshot fails the comparison
        // instead of reading out of range.
        for (qsizetype i = 0; i < antes.size(); ++i)
            QCOMPARE(despues.value(i), antes[i]);
        QCOMPARE(f.m.Texto("E3aano1"), QStringLiteral("2003"));
        QCOMPARE(f.m.Texto("Etiposol"), QStringLiteral("O"));
    }

    // Hostile files stop with a message naming the key; the state comes back every time.
    void hostiles_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("fragmento"); // empty: the import completes
        QTest::newRow("count of 2,000,000,000") << "cuenta_enorme.ini"
                                                << "«experiencia»";
        QTest::newRow("negative count") << "cuenta_negativa.ini"
                                        << "«escrituras»";
        QTest::newRow("count not a number") << "cuenta_texto.ini"
                                            << "«maquinaria»";
        QTest::newRow("count of 5001") << "cuenta_excesiva.ini"
                                       << "«cadmin»";
        QTest::newRow("memo of 2,000,000,000 lines") << "memo_enorme.ini"
                                                     << "«Morigen0»";
        QTest::newRow("company type 7") << "tipo_fuera.ini"
                                        << "«AB»";
        QTest::newRow("street type 400") << "via_fuera.ini"
                                         << "«tvia»";
        QTest::newRow("governing body 5") << "organo_fuera.ini"
                                          << "«organo»";
        QTest::newRow("unreadable peseta amount") << "importe_ilegible.ini"
                                                  << "«Ecapsus1»";
        QTest::newRow("missing file") << "no_existe.ini"
                                      << "no_existe.ini";
        // Unreadable bytes are not an error: the import completes with an empty error text.
        QTest::newRow("binary garbage") << "basura.ini"
                                        << "";
    }
    void hostiles()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, fragmento);
        Formulario f;
        QString error;
        try {
            f.Importar(archivo);
        } catch (const ErrorVelmoran &e) {
            error = e.mensaje();
        }
        if (fragmento.isEmpty())
            QVERIFY2(error.isEmpty(), qPrintable(error));
        else
            QVERIFY2(error.contains(fragmento), qPrintable(error));
        // An unreadable peseta amount carries the same 1001 code as ConvertirPesetas.
        if (archivo == QLatin1String("importe_ilegible.ini"))
            QVERIFY(error.startsWith(QLatin1String("1001")));
        // Whatever the outcome, warnings, interaction and the loading flag come back. The
        // experience table holds one row, so no partial rows from the file remain.
        QVERIFY(MostrarAvisos());
        QVERIFY(f.interactivo);
        QVERIFY(!f.r.Cargando());
        QCOMPARE(f.m.Campo("Sexperiencia").celdas.size(), 1);
    }

    // A genuine older file with more rows than today's tables admit: the first rows of each go
    // in, one warning names every table cut and by how much, and the file is left as it was.
    void filasDeMasSeOmitenYSeNombran()
    {
        const QString ruta = Legado("filas_de_mas.ini");
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        // The file's bytes are kept so that the comparison after the import shows it was not
        // rewritten.
        const QByteArray antes = archivo.readAll();
        archivo.close();
        Formulario f;
        f.Importar("filas_de_mas.ini");
        // 26 deeds are kept and the warning reports 2 more cut. Likewise administrators keep 33
        // with 1 cut, and each group grid keeps 12 with 1 cut.
        QCOMPARE(f.m.Filas("Sescrituras"), 26);
        QCOMPARE(f.m.Celda("Sescrituras", 0, 25), QStringLiteral("ESCRITURA 26"));
        QCOMPARE(f.m.Filas("Scadmin"), 33);
        QCOMPARE(f.m.Celda("Scadmin", 0, 32), QStringLiteral("APELLIDO 33"));
        QCOMPARE(f.m.Filas("Sdireccion"), 3);
        for (int g = 1; g <= 6; ++g)
            QCOMPARE(f.m.Filas(QStringLiteral("Sgrupos%1").arg(g)), 12);
        QCOMPARE(f.m.Texto("E6bano5"), QStringLiteral("2000"));
        // Two messages in order: the older-version notice, then the single warning naming every
        // table cut.
        QCOMPARE(f.mensajes.size(), 2);
        QCOMPARE(f.mensajes.first(), QString::fromUtf8(kAvisoVersionAntigua));
        const QString aviso = f.mensajes.last();
        for (const char *parte :
             {"escrituras sociales: 2 filas", "administradores: 1 fila\n", "grupos y subgrupos: 1 fila",
              "obras ejecutadas por año: 1 fila", "no se ha modificado"})
            QVERIFY2(aviso.contains(QString::fromUtf8(parte)), qPrintable(aviso));
        // The directors table fits (3 rows), so it must not appear among the cut tables.
        QVERIFY2(!aviso.contains(QLatin1String("directores")), qPrintable(aviso));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), antes);
        QVERIFY(f.interactivo);
    }

    // Each year window takes the loaded first year through its up-down (the lowest bound when
    // below it; the window ending at the reference year when the box holds none), and the cache
    // seeded after the load brings the loaded values back when the window moves away and back.
    void ventanas_data()
    {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("contador");
        QTest::addColumn<QString>("anyo");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QString>("campo"); // a value under the first year
        QTest::newRow("yearly works") << "E6bano1"
                                      << "UDE6bano1"
                                      << "1998" << 1998 << "Eadmon1";
        QTest::newRow("yearly works below the bounds") << "E6bano1"
                                                       << "UDE6bano1"
                                                       << "1980" << 1986 << "";
        QTest::newRow("yearly works without a year") << "E6bano1"
                                                     << "UDE6bano1"
                                                     << "" << 2001 << "";
        QTest::newRow("financial") << "E3aano1"
                                   << "UDE3aano1"
                                   << "1999" << 1999 << "Ecapsus1";
        QTest::newRow("financial without a year") << "E3aano1"
                                                  << "UDE3aano1"
                                                  << "" << 2003 << "";
        QTest::newRow("rental") << "E5bano1"
                                << "UDE5bano1"
                                << "1997" << 1997 << "Ealquiler1";
        QTest::newRow("rental without a year") << "E5bano1"
                                               << "UDE5bano1"
                                               << "" << 2001 << "";
        QTest::newRow("experience without a year") << "E6aano1"
                                                   << "UDE6aano1"
                                                   << "" << 2001 << "";
    }
    void ventanas()
    {
        QFETCH(QString, caja);
        QFETCH(QString, contador);
        QFETCH(QString, anyo);
        QFETCH(int, posicion);
        QFETCH(QString, campo);
        Formulario f;
        // "E6bano1" gives prefix "E6bano". The loop fills each existing box with consecutive years
        // (1998, 1999, …) or clears them all when no year is given.
        const QString prefijo = caja.chopped(1);
        for (int n = 1; n <= 5 && f.m.Existe(prefijo + QString::number(n)); ++n)
            f.m.EstablecerTexto(prefijo + QString::number(n),
                                anyo.isEmpty() ? QString() : QString::number(anyo.toInt() + n - 1));
        // A value placed under the first year, later used to check that the cache restores it.
        if (!campo.isEmpty())
            f.m.EstablecerTexto(campo, "777");
        f.Ajustar(QStringLiteral("01_01_2026"));
        // A loaded 1980 is below the lower bound of 1986, so the position clamps to 1986. An empty
        // box gives 2001, the start of the 2001..2005 window ending at the reference year.
        QCOMPARE(f.m.Posicion(contador), posicion);
        QCOMPARE(f.m.Texto(caja), QString::number(posicion));
        if (campo.isEmpty())
            return;
        QCOMPARE(f.m.Texto(campo), QStringLiteral("777"));
        // Moving one year on leaves the field empty because no value is cached for it. Moving back
        // restores 777 from the cache seeded after the load.
        QVERIFY(f.m.EstablecerPosicion(contador, posicion + 1));
        QCOMPARE(f.m.Texto(campo), QString());
        QVERIFY(f.m.EstablecerPosicion(contador, posicion));
        QCOMPARE(f.m.Texto(campo), QStringLiteral("777"));
    }

    // A long table is 18 pixels wider than built while it holds more than 36 rows, never more.
    void anchoDeTablasLargas()
    {
        Formulario f;
        f.m.EstablecerGeometria("Sexperiencia", QRect(10, 10, 500, 300));
        // 37 rows is one more than the threshold, so the width must grow from 500 to 518.
        f.m.EstablecerCeldas("Sexperiencia", Filas(37, QStringList{"C-1", "C", "2"}));
        f.Ajustar(QString());
        QCOMPARE(f.m.Geometria("Sexperiencia").width(), 518);
        // A second adjustment keeps 518 instead of adding another 18, so the widening is not
        // cumulative.
        f.Ajustar(QString());
        QCOMPARE(f.m.Geometria("Sexperiencia").width(), 518);
        f.m.EstablecerCeldas("Sexperiencia", Filas(36, QStringList{"C-1", "C", "2"}));
        // At 36 rows the width returns to the 500 it was built with.
        f.Ajustar(QString());
        QCOMPARE(f.m.Geometria("Sexperiencia").width(), 500);
    }

    // The net-worth block moves to the present layout for versions before 18 November 2009.
    void migracion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("migrada");
        QTest::newRow("04_08_2015") << "04_08_2015" << false;
        QTest::newRow("18_11_2009") << "18_11_2009" << false;
        QTest::newRow("17_11_2009") << "17_11_2009" << true;
        QTest::newRow("01_01_2009") << "01_01_2009" << true;
        QTest::newRow("none") << "" << true;
        QTest::newRow("unreadable") << "xx_yy_zzzz" << true;
    }
    void migracion()
    {
        QFETCH(QString, version);
        QFETCH(bool, migrada);
        Formulario f;
        const std::pair<const char *, const char *> valores[] = {
            {"Ecapsus1", "1000"}, {"Eresre1", "200"}, {"Eres1", "50"}, {"Epergan1", "300"}, {"Edivacuen1", "-20"},
        };
        for (const auto &[campo, valor] : valores)
            f.m.EstablecerTexto(campo, valor);
        f.Ajustar(version);
        // Migrated: Eresre1 gets 200 + 50 = 250 and Eres1 goes to 0. Epergan1's 300 moves to
        // Edivacuen1 and Edivacuen1's -20 to Eaccprop1. Equity is 1000 + 250 + 300 − 20 = 1530.
        // Unmigrated: the values stay put and the unset fields read 0.
        const QStringList esperado = migrada ? QStringList{"1000", "250", "0", "0", "300", "-20", "0", "1530"}
                                             : QStringList{"1000", "200", "50", "300", "-20", "0", "0", "0"};
        const QStringList campos{
            "Ecapsus1",       "Eresre1", "Eres1", "Epergan1", "Edivacuen1", "Eaccprop1", "Eotrosinstrumentos1",
            "Efondospropios1"};
        QStringList obtenido;
        for (const QString &c : campos)
            obtenido << f.m.Texto(c);
        QCOMPARE(obtenido, esperado);
        QCOMPARE(f.m.Texto("Etotfon1"), esperado.last());
        // Only the first column is migrated, so Eres2 stays empty.
        QCOMPARE(f.m.Texto("Eres2"), QString());
    }

    // Through the document load: a file dated 1 January 2009 is migrated, one of 2015 is not.
    void migracionAlAbrir_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("eres");
        QTest::newRow("01_01_2009") << "01_01_2009"
                                    << "0";
        QTest::newRow("04_08_2015") << "04_08_2015"
                                    << "50";
    }
    void migracionAlAbrir()
    {
        QFETCH(QString, version);
        QFETCH(QString, eres);
        // The machinery table is read from the data folder and passed to both mappings.
        const auto maquinas = LectorIni::DesdeArchivo(CarpetaFuentes() + QStringLiteral("/data/maquinas.ini"));
        Formulario origen;
        for (const auto &[campo, valor] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"Ecapsus1", "1000"}, {"Eresre1", "200"}, {"Eres1", "50"}})
            origen.m.EstablecerTexto(campo, valor);
        TXMLSolicitudType doc = NuevaSolicitud();
        FormularioASolicitud(origen.m, doc, maquinas.get());
        QByteArray texto = doc.XMLFichero();
        // 13 is the length of "<versionform>". The replace swaps whatever lies between the tags
        // for the version under test.
        const qsizetype desde = texto.indexOf("<versionform>") + 13;
        texto.replace(desde, texto.indexOf("</versionform>") - desde, version.toLatin1());
        Formulario destino;
        // The document is read back through the normal load into a fresh form, which runs the same
        // adjustment as an open.
        SolicitudAFormulario(LeerSolicitud(texto), destino.m, &destino.r, maquinas.get());
        QCOMPARE(destino.m.Texto("Eres1"), eres);
        QCOMPARE(destino.m.Texto("Eotrosinstrumentos1"), QStringLiteral("0"));
        QVERIFY(!destino.r.Cargando());
    }

    // A throw inside the adjustment fails the open: the load is reported, whole or nothing.
    void ajusteQueFallaFallaLaApertura()
    {
        RaizPrueba raiz;
        const auto maquinas = LectorIni::DesdeArchivo(CarpetaFuentes() + QStringLiteral("/data/maquinas.ini"));
        Formulario origen;
        origen.m.EstablecerTexto("E5bano1", "2001");
        // "12a" in the rental amount cannot be read, so the adjustment's conversion throws during
        // the load.
        origen.m.EstablecerCeldas("Smateriales", {{"2001", "GRUAS SA", "12a", "GRUA", "1"}});
        TXMLSolicitudType doc = NuevaSolicitud();
        FormularioASolicitud(origen.m, doc, maquinas.get());
        const QString ruta = raiz.Carpeta() + QStringLiteral("/roto.pol");
        EscribirTextoFicheroSolicitud(doc.XMLFichero(), ruta);
        Formulario destino;
        ArchivoSolicitudPol archivo(&destino.r);
        try {
            // The failure must surface from AbrirEnModelo with code 1001 and the bad text, not be
            // swallowed by the load.
            AbrirEnModelo(archivo, destino.m, ruta);
            QFAIL("the load succeeded");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QLatin1String("1001")) && e.mensaje().contains(QLatin1String("12a")),
                     qPrintable(e.mensaje()));
        }
        // Even after a failed open, the loading flag is cleared.
        QVERIFY(!destino.r.Cargando());
    }
};

QTEST_GUILESS_MAIN(PruebaLegado)
#include "test_legado.moc"
