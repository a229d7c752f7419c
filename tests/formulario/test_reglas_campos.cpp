// The field rules without widgets: typing filters, exit rules, change rules, totals and year
// windows, on a form model with a scripted user.
#include "ApoyoPruebas.h"
#include "UsuarioGuion.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "formulario/FiltroEntrada.h"
#include "formulario/FormModel.h"
#include "formulario/ReglasCampos.h"
#include "formulario/Totales.h"
#include "validadores/Validadores.h"

#include <QtTest>

// The texts the user reads, written out: a wrong text in the program fails here.
namespace {
// The exact warning the amount validators raise for text that cannot be read as euros; importes
// compares the collected warnings with it word for word.
const QString kEsperadoAvisoEuros
    = QStringLiteral("Tiene que introducir una cantidad en euros, usando la coma \",\" del teclado alfabético "
                     "como separador de decimales; por ejemplo: 12345,67.");
} // namespace

namespace {

// A form as a new editor shows it on 10 May 2026: reference year 2025.
struct Formulario {
    FormModel m;
    UsuarioGuion u;
    QStringList avisos; // the validators' own messages
    // Answers every message raised through the shared message path with kRespuestaAceptar and
    // keeps its text in avisos, apart from what the scripted user records; avisos is declared
    // before it, so the list is constructed before any message can reach it.
    RespondedorMensajesTemporal respondedor{[this](const QString &t, int) {
        avisos << t;
        return kRespuestaAceptar;
    }};
    // Read by the rules through the lambda below, so a test changes the current page just by
    // assigning it, as soloEstaPagina does with 19.
    int pagina = 0;
    // The rules get the model, the scripted user through a getter, the current page and a fixed
    // today; every check against today, and the reference year 2025, follow from that date.
    ReglasFormulario r{m, [this]() -> InterfazUsuario & { return u; }, [] { return true; }, [this] { return pagina; },
                       QDate(2026, 5, 10)};

    // Builds the form as a new editor shows it: the type first ("O" unless a test passes "S" for
    // services), then each of six year spinners with its limits, position and box text, then the
    // first presentation.
    explicit Formulario(const QString &tipo = QStringLiteral("O"))
    {
        m.EstablecerTexto("Etiposol", tipo);
        struct Fila {
            const char *contador, *caja;
            int desplazamiento;
        };
        for (const Fila &f :
             {Fila{"UpDown1", "PBEdit1", 0}, Fila{"UDE3aano1", "E3aano1", 2}, Fila{"UDE3bano1", "E3bano1", 2},
              Fila{"UDE5bano1", "E5bano1", 4}, Fila{"UDE6aano1", "E6aano1", 4}, Fila{"UDE6bano1", "E6bano1", 4}}) {
            // Each spinner is shifted back by its offset: UDE5bano1, with 4, gets limits 2007 to
            // 2027 and position 2021, and its box E5bano1 shows the same 2021, so box and spinner
            // agree before any rule runs.
            m.EstablecerLimites(f.contador, 2011 - f.desplazamiento, 2031 - f.desplazamiento);
            m.EstablecerPosicion(f.contador, 2025 - f.desplazamiento);
            m.EstablecerTexto(f.caja, QString::number(2025 - f.desplazamiento));
        }
        // Runs after every year is set, so the first presentation starts from them; totalesVacios
        // shows it leaves the net-worth totals and Eobreros at "0".
        r.PrimeraPresentacion();
    }
    // The user types `texto` and leaves the field.
    void Salir(const QString &campo, const QString &texto)
    {
        // The text is stored before the exit rule runs, so the rule judges what was typed and may
        // rewrite or empty it.
        m.EstablecerTexto(campo, texto);
        r.Salida(campo);
    }
};

// Replays keys one at a time from texto with the cursor at its end: each key is inserted at the
// cursor, and AplicarEdicion, given the text before and the text proposed, returns what is kept
// and where the cursor goes. For Ecapsus1, "b.l" keeps only the point, turned into a comma.
ResultadoEdicion Teclear(const QString &campo, const QString &teclas, QString texto = {}, bool servicios = false)
{
    // The field's definition and the form type choose the filters; servicios selects the rules of
    // a services form.
    const ReglasEntrada reglas = ReglasEntrada::De(*BuscarDefinicion(campo), servicios);
    ResultadoEdicion r{texto, static_cast<int>(texto.size()), false};
    for (const QChar c : teclas) {
        // The proposal is the kept text up to the cursor, the key, then the rest, so a refused key
        // leaves the previous result in place for the next key.
        r = AplicarEdicion(r.texto, r.texto.left(r.cursor) + c + r.texto.mid(r.cursor), reglas);
    }
    return r;
}

// The whole paste is a single edit from previo to previo followed by texto, so it is judged at
// once; when refused, the result is previo unchanged.
QString Pegar(const QString &campo, const QString &texto, const QString &previo = {}, bool servicios = false)
{
    return AplicarEdicion(previo, previo + texto, ReglasEntrada::De(*BuscarDefinicion(campo), servicios)).texto;
}

// n lines, "linea 1" to "linea n", joined by newlines with none at the end, so a text's line count
// is its newline count plus one.
QString Lineas(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("linea %1").arg(i);
    return l.join('\n');
}

} // namespace

class PruebaReglasCampos : public QObject {
    Q_OBJECT
private slots:
    // Keys typed one by one.
    void teclas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("esperado");
        // Letters are dropped and the point becomes a comma, so only a comma is left.
        QTest::newRow("b . l: one comma") << "Ecapsus1"
                                          << "b.l"
                                          << ",";
        QTest::newRow("point becomes comma") << "Ecapsus1"
                                             << "120000.50"
                                             << "120000,50";
        // Once a comma is in the text, a second comma, and a point that would become one, are
        // dropped: "1,2,3.4" keeps 1,234.
        QTest::newRow("second comma dropped") << "Eingresos2"
                                              << "1,2,3.4"
                                              << "1,234";
        // Ecapsus2 accepts a minus sign; the next three fields drop it along with letters, keeping
        // the digits and the point turned comma.
        QTest::newRow("sign on page 11") << "Ecapsus2"
                                         << "-15"
                                         << "-15";
        QTest::newRow("no sign in Eobreros") << "Eobreros"
                                             << "-3"
                                             << "3";
        QTest::newRow("no sign in Ecasocial") << "Ecasocial"
                                              << "-1.5"
                                              << "1,5";
        QTest::newRow("no sign in Eadmon") << "Eadmon4"
                                           << "a-7.25"
                                           << "7,25";
        // A euro sign typed in a memo is stored as the letter E.
        QTest::newRow("euro in a memo") << "Mobjsocial" << QString::fromUtf8("10 €") << "10 E";
        // Mindicual takes three lines: the third newline is dropped, so d joins the third line.
        QTest::newRow("Mindicual third line, no fourth") << "Mindicual"
                                                         << "a\nb\nc\nd"
                                                         << "a\nb\ncd";
    }
    void teclas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, teclas);
        QFETCH(QString, esperado);
        QCOMPARE(Teclear(campo, teclas).texto, esperado);
    }

    // A paste into an amount is kept whole or refused whole; memos keep the lines that fit.
    void pegar_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("previo");
        QTest::addColumn<QString>("esperado");
        // A pasted point in an amount is not turned into a comma but kept whole; the exit rule
        // deals with it afterwards.
        QTest::newRow("amount with a point kept for the exit rule") << "Ecapsus1"
                                                                    << "120000.50"
                                                                    << ""
                                                                    << "120000.50";
        QTest::newRow("amount with thousands") << "Ecasocial"
                                               << "1.234,56"
                                               << ""
                                               << "1.234,56";
        // One unacceptable character, or a length over the field's limit, refuses the whole paste,
        // leaving the previous (here empty) text rather than a cut one.
        QTest::newRow("letters refuse the paste") << "Ecapsus1"
                                                  << "12a34"
                                                  << ""
                                                  << "";
        QTest::newRow("too long is not cut") << "Ecapsus1"
                                             << "12345678901"
                                             << ""
                                             << "";
        // A sign pasted into a field that takes none is refused whole, where typing it only drops
        // the minus.
        QTest::newRow("sign refused without sign") << "Eobreros"
                                                   << "-3"
                                                   << ""
                                                   << "";
        // Memos keep the first lines that fit: 50 of 60 for Mobjsocial and 37 of 40 for Morigen.
        QTest::newRow("60 lines into Mobjsocial") << "Mobjsocial" << Lineas(60) << "" << Lineas(50);
        QTest::newRow("Morigen 37") << "Morigen" << Lineas(40) << "" << Lineas(37);
        // Mindicual already holds its three lines, so the pasted newline cannot start a fourth and
        // the text stays as it was.
        QTest::newRow("full memo takes no line") << "Mindicual"
                                                 << "\nx"
                                                 << "a\nb\nc"
                                                 << "a\nb\nc";
    }
    void pegar()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, previo);
        QFETCH(QString, esperado);
        QCOMPARE(Pegar(campo, texto, previo), esperado);
    }

    void observacionesSegunTipo()
    {
        // M6obs takes 33 lines on a works form and 36 on a services form, each count being
        // newlines plus one.
        QCOMPARE(Pegar("M6obs", Lineas(40), {}, false).count('\n') + 1, 33);
        QCOMPARE(Pegar("M6obs", Lineas(40), {}, true).count('\n') + 1, 36);
    }

    // LeerImporte reads the Spanish form: points group thousands in threes and a single comma
    // marks the decimals. A point used as the decimal mark ("120000.50"), the English order, a
    // group of two digits after a point, two commas or letters give no value.
    void lecturaDeImportes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("legible");
        QTest::addColumn<double>("valor");
        QTest::newRow("plain") << "12345" << true << 12345.0;
        QTest::newRow("comma") << "1234,56" << true << 1234.56;
        QTest::newRow("thousands") << "1.234.567,5" << true << 1234567.5;
        QTest::newRow("negative") << "-1.000" << true << -1000.0;
        QTest::newRow("decimal point") << "120000.50" << false << 0.0;
        QTest::newRow("english") << "1,234.56" << false << 0.0;
        QTest::newRow("bad group") << "12.34" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
    }
    void lecturaDeImportes()
    {
        QFETCH(QString, texto);
        QFETCH(bool, legible);
        QFETCH(double, valor);
        const auto v = LeerImporte(texto);
        // has_value tells readable from unreadable; the value is compared only when there is one.
        QCOMPARE(v.has_value(), legible);
        if (legible)
            QCOMPARE(*v, valor);
    }

    // Legal forms are shortened only where they stand as words of their own.
    void nombreEmpresa_data()
    {
        // Legal forms lose their points and any comma before them and stand as one word after a
        // single space; leading spaces go too, so "  OBRAS S.A" gives "OBRAS SA".
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("comma S.L.") << "ACME, S.L."
                                    << "ACME SL";
        QTest::newRow("S.L.U.") << "ACME S.L.U."
                                << "ACME SLU";
        QTest::newRow("S.A") << "  OBRAS S.A"
                             << "OBRAS SA";
        QTest::newRow("comma SL") << "ACME,SL"
                                  << "ACME SL";
        // A point glued between the name and the form also becomes that space.
        QTest::newRow("point SLP") << "ESTUDIO.SLP"
                                   << "ESTUDIO SLP";
        QTest::newRow("cooperative") << "AGRO S.COOP.V."
                                     << "AGRO SCOOPV";
        // Letters that only look like S L or S A across two words, or SL. inside a word, are left
        // alone.
        QTest::newRow("S L inside words") << "CASAS LOPEZ"
                                          << "CASAS LOPEZ";
        QTest::newRow("S A inside words") << "HERMANOS ALONSO"
                                          << "HERMANOS ALONSO";
        QTest::newRow("SL. inside a word") << "ISL.A"
                                           << "ISL.A";
    }
    void nombreEmpresa()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, esperado);
        QCOMPARE(NormalizarNombreEmpresa(nombre), esperado);
    }

    // Leaving Eanombre normalises the name and copies it to Enombre and Eanombre1, so one exit
    // updates all three.
    void nombreLlegaALasTresPaginas()
    {
        Formulario f;
        f.Salir("Eanombre", "ACME, S.L.");
        for (const char *c : {"Enombre", "Eanombre", "Eanombre1"})
            QCOMPARE(f.m.Texto(c), QStringLiteral("ACME SL"));
    }

    // Copies between pages 0 and 1 with their checks and messages.
    void copias_data()
    {
        // Leaving a field copies its accepted, normalised value to its counterpart on the other
        // page; a refusal empties both, shows one message through the scripted user and sends the
        // focus back to the field left.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("copia");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("postal code") << "Ecp"
                                     << "46001"
                                     << "Eacp"
                                     << "46001"
                                     << "";
        QTest::newRow("postal code short") << "Eacp"
                                           << "4600"
                                           << "Ecp"
                                           << ""
                                           << "El código postal ha de introducirse con cinco dígitos, por ejemplo "
                                              "46001 o 03201";
        // Spaces are removed before the nine-digit check, and only the digits are kept and copied.
        QTest::newRow("telephone separators") << "Etelf"
                                              << "96 123 45 67"
                                              << "Eatelf"
                                              << "961234567"
                                              << "";
        QTest::newRow("telephone 8 digits") << "Etelf"
                                            << "96123456"
                                            << "Eatelf"
                                            << ""
                                            << "El teléfono debe introducirse con 9 dígitos.";
        // A landline must start with 9 or 8 and a mobile with 6 or 7; each is refused with its own
        // message.
        QTest::newRow("telephone first digit") << "Eatelf"
                                               << "661234567"
                                               << "Etelf"
                                               << ""
                                               << "El teléfono debe empezar por 9/8.";
        QTest::newRow("mobile") << "Emovil"
                                << "612345678"
                                << "Eamovil"
                                << "612345678"
                                << "";
        QTest::newRow("mobile starting with 5") << "Emovil"
                                                << "512345678"
                                                << "Eamovil"
                                                << ""
                                                << "El móvil debe empezar por 6/7.";
        QTest::newRow("mobile short") << "Eamovil"
                                      << "6123"
                                      << "Emovil"
                                      << ""
                                      << "El móvil debe introducirse con 9 dígitos.";
        QTest::newRow("e-mail without @")
            << "Ecorreoe"
            << "empresa.es"
            << "Eacorreoe"
            << ""
            << "Debe indicar un correo electrónico válido. Por ejemplo: empresa@dominio.es";
        // A long address is copied whole, not cut.
        QTest::newRow("e-mail long copied whole") << "Ecorreoe"
                                                  << "administracion.general@constructora-ejemplo.es"
                                                  << "Eacorreoe"
                                                  << "administracion.general@constructora-ejemplo.es"
                                                  << "";
        QTest::newRow("signature") << "Efirma"
                                   << "JUAN"
                                   << "Efirma2"
                                   << "JUAN"
                                   << "";
        // Day and month gain their leading zeros and the dashes become slashes: "1-2-2026" gives
        // "01/02/2026".
        QTest::newRow("date completed") << "Efecha"
                                        << "1-2-2026"
                                        << "Efecha2"
                                        << "01/02/2026"
                                        << "";
        // The day after the form's today is refused as later than today.
        QTest::newRow("date later than today") << "Efecha"
                                               << "11/05/2026"
                                               << "Efecha2"
                                               << ""
                                               << "La fecha no debe ser posterior a la fecha de hoy.";
    }
    void copias()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, copia);
        QFETCH(QString, esperado);
        QFETCH(QString, mensaje);
        Formulario f;
        f.Salir(campo, texto);
        QCOMPARE(f.m.Texto(campo), esperado);
        QCOMPARE(f.m.Texto(copia), esperado);
        // The recorded messages and focus targets both stay empty on acceptance and hold exactly
        // one entry each on refusal.
        QCOMPARE(f.u.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        QCOMPARE(f.u.focos, mensaje.isEmpty() ? QStringList() : QStringList{campo});
    }

    // The company NIF: CIF for a company, NIF/NIE for an individual; the page headers show it.
    void nif_data()
    {
        // Each row sets AB, leaves one field and checks the kept text and the message: at 1 a CIF
        // is required, at 0 a NIF or NIE, and the representative's field takes a NIF or NIE.
        // "b-12345674" is accepted as "B12345674".
        QTest::addColumn<int>("ab");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("valid CIF") << 1 << "Eanif"
                                   << "b-12345674"
                                   << "B12345674"
                                   << "";
        QTest::newRow("wrong CIF") << 1 << "Eanif"
                                   << "B12345678"
                                   << ""
                                   << "Debe introducir un CIF válido.";
        QTest::newRow("NIF for an individual") << 0 << "Eanif"
                                               << "12345678z"
                                               << "12345678Z"
                                               << "";
        QTest::newRow("CIF for an individual") << 0 << "Eanif"
                                               << "B12345674"
                                               << ""
                                               << "Debe indicar un NIF o NIE válido.";
        QTest::newRow("representative") << 1 << "Erepnif"
                                        << "12345678A"
                                        << ""
                                        << "Debe indicar un NIF o NIE válido.";
    }
    void nif()
    {
        QFETCH(int, ab);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QFETCH(QString, mensaje);
        Formulario f;
        // AB is set before the exit, since the NIF rule the exit applies depends on it.
        f.m.EstablecerIndice("AB", ab);
        f.Salir(campo, texto);
        QCOMPARE(f.m.Texto(campo), esperado);
        QCOMPARE(f.u.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        // Only an accepted company NIF reaches the sixteen page headers LNIF4 to LNIF19; otherwise
        // they keep the placeholder "-- NIF --".
        const bool cabeceras = campo == "Eanif" && !esperado.isEmpty();
        for (int k = 4; k <= 19; ++k)
            QCOMPARE(f.m.Texto(QStringLiteral("LNIF%1").arg(k)), cabeceras ? esperado : QStringLiteral("-- NIF --"));
    }

    // Amounts: whole euros; a text that cannot be read is refused and set to "0", and the total
    // it feeds follows either way.
    void importes()
    {
        Formulario f;
        f.Salir("Ecasocial", "12345");
        QCOMPARE(f.m.Texto("Ecasocial"), QStringLiteral("12345"));
        // A decimal amount is rounded to whole euros: 1234,56 becomes 1235.
        f.Salir("Ecasocial", "1234,56");
        QCOMPARE(f.m.Texto("Ecasocial"), QStringLiteral("1235"));
        f.Salir("Efondospropios1", "1.000");
        f.Salir("Eajustescambio1", "200");
        // Etotfon1 adds Efondospropios1 and Eajustescambio1: 1000 + 200 = 1200.
        QCOMPARE(f.m.Texto("Etotfon1"), QStringLiteral("1200"));
        QVERIFY(f.avisos.isEmpty());
        // A decimal point is ambiguous, so the exit sets the field to "0", raises
        // kEsperadoAvisoEuros through the shared message path rather than the scripted user, sends
        // the focus back, and the total drops to 0 + 200 = 200.
        f.Salir("Efondospropios1", "120000.50");
        QCOMPARE(f.m.Texto("Efondospropios1"), QStringLiteral("0"));
        QCOMPARE(f.avisos, QStringList{kEsperadoAvisoEuros});
        QCOMPARE(f.u.focos, QStringList{"Efondospropios1"});
        QCOMPARE(f.m.Texto("Etotfon1"), QStringLiteral("200"));
    }

    void guardarRehusaImportesAmbiguos()
    {
        Formulario f;
        f.m.EstablecerTexto("Eingresos1", "1.234,5");
        // The check before saving accepts "1.234,5" silently; for "120000.50" it throws a message
        // naming the value and, unlike the exit rule, leaves the text as it was.
        f.r.ComprobarAntesDeGuardar();
        f.m.EstablecerTexto("Eingresos1", "120000.50");
        try {
            f.r.ComprobarAntesDeGuardar();
            QFAIL("an ambiguous amount was accepted");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains("120000.50"), qPrintable(e.mensaje()));
        }
        QCOMPARE(f.m.Texto("Eingresos1"), QStringLiteral("120000.50"));
    }

    void cerosDeColumna()
    {
        Formulario f;
        // Setting one financial field of a column, with no exit rule run, fills that column's
        // other fields with "0" and leaves the other columns empty; Eobrassub3 starts column 3 the
        // same way.
        f.m.EstablecerTexto("Eresre2", "5");
        for (const QString &c : CamposFinancieros(2))
            QCOMPARE(f.m.Texto(c), c == "Eresre2" ? QStringLiteral("5") : QStringLiteral("0"));
        for (const QString &c : CamposFinancieros(1))
            QCOMPARE(f.m.Texto(c), QString());
        f.m.EstablecerTexto("Eobrassub3", "7");
        QCOMPARE(f.m.Texto("Eingresos3"), QStringLiteral("0"));
        QCOMPARE(f.m.Texto("Eingresos1"), QString());
    }

    void totalesPorAnyos_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("admon1");
        QTest::addColumn<QString>("totaleuros1");
        QTest::addColumn<QString>("totaleuros3");
        // Etotaleuros1 adds the Eadmon rows the form type counts, Etotaleuros2 gets the 50 of
        // Eparticular3, and Etotaleuros3 adds both. Works count rows 1 to 5, giving 1000 + 100 =
        // 1100 and 1150; services count rows 3 to 5, so Eadmon1 is left out, giving 100 and 150.
        QTest::newRow("works: rows 1 to 5") << "O"
                                            << "1000"
                                            << "1100"
                                            << "1150";
        QTest::newRow("services: rows 3 to 5") << "S"
                                               << "1000"
                                               << "100"
                                               << "150";
    }
    void totalesPorAnyos()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, admon1);
        QFETCH(QString, totaleuros1);
        QFETCH(QString, totaleuros3);
        Formulario f(tipo);
        f.Salir("Eadmon1", admon1);
        f.Salir("Eadmon3", "100");
        f.Salir("Eparticular3", "50");
        // Etotal3 is the row's own sum, Eadmon3 + Eparticular3 = 100 + 50 = 150.
        QCOMPARE(f.m.Texto("Etotal3"), QStringLiteral("150"));
        QCOMPARE(f.m.Texto("Etotaleuros1"), totaleuros1);
        QCOMPARE(f.m.Texto("Etotaleuros2"), QStringLiteral("50"));
        QCOMPARE(f.m.Texto("Etotaleuros3"), totaleuros3);
        // A refused amount becomes 0 and the totals follow.
        f.Salir("Eadmon3", "1.5.0");
        QCOMPARE(f.m.Texto("Eadmon3"), QStringLiteral("0"));
        QCOMPARE(f.m.Texto("Etotal3"), QStringLiteral("50"));
    }

    // Empty amounts count 0: before any file the net-worth totals and Eobreros show 0, and a
    // yearly-works row left empty totals 0.
    void totalesVacios()
    {
        Formulario f;
        // Before any file, the first presentation leaves these totals at "0", not empty.
        for (const char *total : {"Etotfon1", "Etotfon2", "Etotfon3", "Eobreros"})
            QVERIFY2(f.m.Texto(total) == QLatin1String("0"), total);
        // An empty exit counts 0 and gives a total of "0" rather than an empty one.
        f.Salir("Eadmon2", "");
        QCOMPARE(f.m.Texto("Etotal2"), QStringLiteral("0"));
        f.Salir("Eparticular4", "");
        QCOMPARE(f.m.Texto("Etotal4"), QStringLiteral("0"));
        // Setting a value and then 0 brings the total back to "0".
        f.Salir("Ecapsus2", "10");
        f.Salir("Ecapsus2", "0");
        QCOMPARE(f.m.Texto("Etotfon2"), QStringLiteral("0"));
    }

    void obreros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("rehusado");
        // Eobreros shows two decimals with points grouping thousands: "1234,5" becomes "1.234,50",
        // that text is read back unchanged on the next exit, and an empty field becomes "0,00".
        QTest::newRow("two decimals") << "12,5"
                                      << "12,50" << false;
        QTest::newRow("empty") << ""
                               << "0,00" << false;
        QTest::newRow("thousands") << "1234,5"
                                   << "1.234,50" << false;
        QTest::newRow("own text again") << "1.234,50"
                                        << "1.234,50" << false;
        // A negative count is refused: the field is emptied, the scripted user gets the
        // positive-amount message, and one warning also arrives through the shared message path.
        QTest::newRow("negative") << "-3"
                                  << "" << true;
    }
    void obreros()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QFETCH(bool, rehusado);
        Formulario f;
        f.Salir("Eobreros", texto);
        QCOMPARE(f.m.Texto("Eobreros"), esperado);
        // Leaving it again keeps what it shows.
        f.r.Salida("Eobreros");
        QCOMPARE(f.m.Texto("Eobreros"), esperado.isEmpty() ? QStringLiteral("0,00") : esperado);
        QCOMPARE(f.u.mensajes,
                 rehusado ? QStringList{"Debe indicar una cantidad positiva con dos decimales."} : QStringList());
        QCOMPARE(f.avisos.size(), rehusado ? 1 : 0);
    }

    void fechas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("mensaje");
        // Short dates are completed: "10/1/26" becomes "10/01/2026".
        QTest::newRow("certificate recent") << "efaeat"
                                            << "10/1/26"
                                            << "10/01/2026"
                                            << "";
        // A certificate dated seven months before the form's today counts as expired.
        QTest::newRow("certificate seven months old") << "efss"
                                                      << "10/10/2025"
                                                      << ""
                                                      << "El certificado está caducado.";
        QTest::newRow("certificate tomorrow") << "Efconshda"
                                              << "11/05/2026"
                                              << ""
                                              << "La fecha no debe ser posterior a la fecha de hoy.";
        // 31/02/2020 is not a calendar date and is refused with the format message.
        QTest::newRow("not a date") << "Efechains"
                                    << "31/02/2020"
                                    << ""
                                    << "Debe introducir una fecha válida (dd/mm/aaaa). Por ejemplo: 30/12/2000";
        QTest::newRow("year of accounts") << "Ecuan1"
                                          << "2025"
                                          << "2025"
                                          << "";
        // Years of accounts run from 1990 to the form's current year, 2026, as the message says;
        // 1989 and 2027 are both refused.
        QTest::newRow("year too early") << "Ecuan3"
                                        << "1989"
                                        << ""
                                        << "Debe introducir una año válido. Comprendido entre 1990 y 2026";
        QTest::newRow("year later") << "Ecuan2"
                                    << "2027"
                                    << ""
                                    << "Debe introducir una año válido. Comprendido entre 1990 y 2026";
    }
    void fechas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QFETCH(QString, mensaje);
        Formulario f;
        f.Salir(campo, texto);
        QCOMPARE(f.m.Texto(campo), esperado);
        QCOMPARE(f.u.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    }

    // Company to individual asks when legal data would be lost; No keeps everything.
    void tipoDeEmpresa_data()
    {
        QTest::addColumn<bool>("respuesta");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void tipoDeEmpresa()
    {
        QFETCH(bool, respuesta);
        Formulario f;
        f.m.EstablecerTexto("Eregistro", "VALENCIA");
        f.m.EstablecerTexto("Eanif", "B12345674");
        f.m.EstablecerTexto("Enombre", "ACME");
        // The scripted answer is set before Eleccion, which asks its question during the call.
        f.u.respuesta = respuesta;
        // The form starts with AB at 1, since a No answer restores it. Yes clears and disables
        // Eregistro, empties Eanif and copies Enombre to Eanombre; No puts AB back to 1 and keeps
        // every value, Eanombre staying empty. Efechaini is enabled either way.
        f.m.EstablecerIndice("AB", 0);
        f.r.Eleccion("AB");
        QCOMPARE(f.u.preguntas, QStringList{"Los datos juridicos de la empresa se perderán. ¿Desea continuar?"});
        QCOMPARE(f.m.Indice("AB"), respuesta ? 0 : 1);
        QCOMPARE(f.m.Texto("Eregistro"), respuesta ? QString() : QStringLiteral("VALENCIA"));
        QCOMPARE(f.m.Habilitado("Eregistro"), !respuesta);
        QCOMPARE(f.m.Texto("Eanif"), respuesta ? QString() : QStringLiteral("B12345674"));
        QCOMPARE(f.m.Texto("Eanombre"), respuesta ? QStringLiteral("ACME") : QString());
        QVERIFY(f.m.Habilitado("Efechaini"));
    }

    // While a file loads the company-type rule never asks and the NIF keeps its value.
    void tipoDeEmpresaAlCargar()
    {
        Formulario f;
        // Loading is switched on first, so the texts and the AB pick that follow are treated as
        // loaded, not typed.
        f.r.FijarCargando(true);
        f.m.EstablecerTexto("Eregistro", "VALENCIA");
        f.m.EstablecerTexto("Eanif", "12345678Z");
        f.m.EstablecerTexto("Enombre", "ACME, S.L.");
        f.m.EstablecerIndice("AB", 0);
        f.r.Eleccion("AB"); // a pick reported while loading is not the user's
        // AjustarTrasCarga runs the load's exits while loading is still on, and only then is it
        // switched off.
        f.r.AjustarTrasCarga(QStringLiteral("01_01_2026"));
        f.r.FijarCargando(false);
        QVERIFY(f.u.preguntas.isEmpty());
        // The individual's NIF is kept and reaches the header LNIF7, and Eregistro ends disabled
        // for an individual, all without a question.
        QCOMPARE(f.m.Texto("Eanif"), QStringLiteral("12345678Z"));
        QCOMPARE(f.m.Texto("LNIF7"), QStringLiteral("12345678Z"));
        QCOMPARE(f.m.Texto("Eanombre1"), QStringLiteral("ACME, S.L.")); // a loaded name is copied, not rewritten
        QVERIFY(!f.m.Habilitado("Eregistro"));
    }

    // The load's exits keep what they refuse, unchanged and unannounced (the validation names it),
    // and still normalise what they accept; the user's exit of the same value empties it.
    void salidasDeCargaConservanLoRehusado_data()
    {
        QTest::addColumn<int>("tipo"); // AB: 0 individual, 1 company
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("cargado"); // what the load leaves
        QTest::addColumn<QString>("mensaje"); // what the user's exit says; empty: accepted
        // Refused values stay as loaded with no message or focus; in the next rows, the CIF with
        // separators is still accepted and normalised to "B45123452" during the load.
        QTest::newRow("CIF erróneo") << 1 << "Eanif"
                                     << "B45123456"
                                     << "B45123456"
                                     << "Debe introducir un CIF válido.";
        QTest::newRow("NIF erróneo") << 0 << "Eanif"
                                     << "12345678A"
                                     << "12345678A"
                                     << "Debe indicar un NIF o NIE válido.";
        QTest::newRow("CIF con separadores") << 1 << "Eanif"
                                             << "b-45123452"
                                             << "B45123452"
                                             << "";
        QTest::newRow("fecha imposible") << 1 << "Efecha"
                                         << "31/02/2020"
                                         << "31/02/2020"
                                         << "Debe introducir una fecha válida (dd/mm/aaaa). Por ejemplo: 30/12/2000";
        QTest::newRow("fecha posterior a hoy") << 1 << "Efecha"
                                               << "11/05/2026"
                                               << "11/05/2026"
                                               << "La fecha no debe ser posterior a la fecha de hoy.";
    }
    void salidasDeCargaConservanLoRehusado()
    {
        QFETCH(int, tipo);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, cargado);
        QFETCH(QString, mensaje);
        {
            Formulario f;
            f.r.FijarCargando(true);
            f.m.EstablecerIndice("AB", tipo);
            f.m.EstablecerTexto(campo, valor);
            f.r.AjustarTrasCarga(QStringLiteral("01_01_2026"));
            f.r.FijarCargando(false);
            QCOMPARE(f.m.Texto(campo), cargado);
            QVERIFY2(f.u.mensajes.isEmpty(), qPrintable(f.u.mensajes.join(u'|')));
            QVERIFY(f.u.focos.isEmpty());
        }
        Formulario f;
        f.m.EstablecerIndice("AB", tipo);
        // The same value left by the user is emptied with its message, while an accepted one keeps
        // the normalised text the load gave.
        f.Salir(campo, valor);
        QCOMPARE(f.m.Texto(campo), mensaje.isEmpty() ? cargado : QString());
        QCOMPARE(f.u.mensajes, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    }

    void cuentasAnuales()
    {
        Formulario f;
        f.m.EstablecerIndice("AB", 0);
        f.m.EstablecerMarcado("Ccseguro", true);
        // With AB at 0, marking Ccanuales is refused with a message and undone, while Ccseguro
        // stays marked.
        f.m.EstablecerMarcado("Ccanuales", true);
        QCOMPARE(f.u.mensajes, QStringList{"No es posible marcar esta opción al tratarse de un empresario individual"});
        QVERIFY(!f.m.Marcado("Ccanuales"));
        QVERIFY(f.m.Marcado("Ccseguro"));
        // Ccanuales2 is accepted for an individual, unmarks Ccseguro and leaves Ecuan3 enabled.
        f.m.EstablecerMarcado("Ccanuales2", true);
        QVERIFY(f.m.Marcado("Ccanuales2"));
        QVERIFY(!f.m.Marcado("Ccseguro"));
        QVERIFY(f.m.Habilitado("Ecuan3"));
        f.m.EstablecerIndice("AB", 1);
        // Unmarked first so the next call is a change from false to true with AB now at 1; it is
        // refused for this type, undone, and Ecuan3 is disabled.
        f.m.EstablecerMarcado("Ccanuales2", false);
        f.m.EstablecerMarcado("Ccanuales2", true);
        QCOMPARE(f.u.mensajes.last(),
                 QStringLiteral("No es posible marcar esta opción al tratarse de una empresa social"));
        QVERIFY(!f.m.Marcado("Ccanuales2"));
        QVERIFY(!f.m.Habilitado("Ecuan3"));
    }

    void preguntasExclusivas()
    {
        Formulario f;
        // Each question has a yes box and an N box: marking Csoli1 unmarks Csoli1N, and Csoli2 is
        // left on its N.
        f.m.EstablecerMarcado("Csoli1", true);
        QVERIFY(!f.m.Marcado("Csoli1N"));
        QVERIFY(!f.m.Marcado("Csoli2"));
        QVERIFY(f.m.Marcado("Csoli2N"));
        // Csoli1 and Csoli2 also exclude each other: marking Csoli2 unmarks Csoli1 and sets
        // Csoli1N back.
        f.m.EstablecerMarcado("Csoli2", true);
        QVERIFY(!f.m.Marcado("Csoli2N"));
        QVERIFY(!f.m.Marcado("Csoli1"));
        QVERIFY(f.m.Marcado("Csoli1N"));
        f.m.EstablecerMarcado("Csoli4", true);
        QVERIFY(f.m.Habilitado("Mindicual"));
        f.m.EstablecerTexto("Mindicual", "OTRA");
        // Answering no to Csoli4 unmarks it and clears and disables Mindicual, which Csoli4 had
        // enabled.
        f.m.EstablecerMarcado("Csoli4N", true);
        QVERIFY(!f.m.Marcado("Csoli4"));
        QVERIFY(!f.m.Habilitado("Mindicual"));
        QCOMPARE(f.m.Texto("Mindicual"), QString());
    }

    void gruposHabilitados_data()
    {
        QTest::addColumn<QString>("casilla");
        QTest::addColumn<QString>("campo");
        QTest::newRow("declaration date") << "Cart20"
                                          << "Efart20";
        QTest::newRow("certificates") << "Ccertificaciones"
                                      << "efaeat";
        QTest::newRow("contribution accounts") << "Cccotizacion"
                                               << "Efinf3fin";
        QTest::newRow("activity row") << "Calta2"
                                      << "Efalta2";
    }
    void gruposHabilitados()
    {
        QFETCH(QString, casilla);
        QFETCH(QString, campo);
        Formulario f;
        // Each field starts disabled on a new form.
        QVERIFY(!f.m.Habilitado(campo));
        // Marking the box enables its field in kColorEditable; unmarking disables it again and
        // clears what was typed.
        f.m.EstablecerMarcado(casilla, true);
        QVERIFY(f.m.Habilitado(campo));
        QCOMPARE(f.m.Color(campo), kColorEditable);
        f.m.EstablecerTexto(campo, "01/01/2026");
        f.m.EstablecerMarcado(casilla, false);
        QVERIFY(!f.m.Habilitado(campo));
        QCOMPARE(f.m.Texto(campo), QString());
    }

    void organo()
    {
        Formulario f;
        // Rorgano counts from 0 against the organo boxes: index 4 marks organo5 and enables
        // Eotroorg; moving to index 1 marks organo2, unmarks organo5 and clears and disables
        // Eotroorg.
        f.m.EstablecerIndice("Rorgano", 4);
        QVERIFY(f.m.Habilitado("Eotroorg"));
        QVERIFY(f.m.Marcado("organo5"));
        f.m.EstablecerTexto("Eotroorg", "JUNTA");
        f.m.EstablecerIndice("Rorgano", 1);
        QVERIFY(!f.m.Habilitado("Eotroorg"));
        QCOMPARE(f.m.Texto("Eotroorg"), QString());
        QVERIFY(f.m.Marcado("organo2"));
        QVERIFY(!f.m.Marcado("organo5"));
    }

    // Every year column shows a year from the start.
    void anyosIniciales_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("works") << "O";
        QTest::newRow("services") << "S";
    }
    void anyosIniciales()
    {
        QFETCH(QString, tipo);
        Formulario f(tipo);
        // With the spinners set by Formulario, the year columns count up one per column: E3aano3
        // is 2025, E3bano2 is 2024, and rows 1 to 5 of E5bano, E6aano and E6bano run 2021 to 2025
        // on both form types.
        QCOMPARE(f.m.Texto("E3aano3"), QStringLiteral("2025"));
        QCOMPARE(f.m.Texto("E3bano2"), QStringLiteral("2024"));
        for (const char *p : {"E5bano", "E6aano", "E6bano"})
            for (int n = 1; n <= 5; ++n)
                QCOMPARE(f.m.Texto(FormModel::Nombre(p, n)), QString::number(2020 + n));
    }

    // Moving the reference year up and back down brings every value back.
    void anyoDeReferencia()
    {
        Formulario f;
        FormModel &m = f.m;
        m.EstablecerFilas("Sexperiencia", 3);
        // The cell at (13, 2) sits in the 2025 column; after the move to 2026 it is found at (12,
        // 2).
        m.EstablecerCelda("Sexperiencia", 13, 2, "700");
        m.EstablecerCelda("Sexperiencia", 9, 0, "100");
        f.Salir("Ecapsus3", "300");
        f.Salir("Efondospropios1", "10");
        f.Salir("Eingresos2", "20");
        f.Salir("Eadmon5", "50");
        f.Salir("Eadmon1", "10");
        m.EstablecerTexto("Ealquiler2", "99");
        const QByteArray antes = m.FotoValores();
        // Raising the reference year to 2026 moves every box on one year (PBEdit1 2026, E3aano1
        // 2024, E6bano5 2026) and every value one column left, so each stays under its year and
        // the new 2026 column is empty.
        QVERIFY(m.EstablecerPosicion("UpDown1", 2026));
        QCOMPARE(m.Texto("PBEdit1"), QStringLiteral("2026"));
        QCOMPARE(m.Texto("E3aano1"), QStringLiteral("2024"));
        QCOMPARE(m.Texto("E6bano5"), QStringLiteral("2026"));
        // The 2025 column moved one place left; 2026 is empty.
        QCOMPARE(m.Texto("Ecapsus2"), QStringLiteral("300"));
        QCOMPARE(m.Texto("Ecapsus3"), QString());
        QCOMPARE(m.Texto("Eadmon4"), QStringLiteral("50"));
        QCOMPARE(m.Texto("Eadmon5"), QString());
        QCOMPARE(m.Celda("Sexperiencia", 12, 2), QStringLiteral("700"));
        QCOMPARE(m.Texto("Ealquiler1"), QStringLiteral("99"));
        // Etotaleuros1 drops from 10 + 50 = 60 to 50, because the 10 of Eadmon1 has left the shown
        // years.
        QCOMPARE(m.Texto("Etotaleuros1"), QStringLiteral("50"));
        // Back at 2025 the snapshot is equal, so the values pushed out, such as Eadmon1's 10 and
        // the cell at (9, 0), were kept and come back.
        QVERIFY(m.EstablecerPosicion("UpDown1", 2025));
        QCOMPARE(m.FotoValores(), antes);
        QCOMPARE(m.Texto("Etotaleuros1"), QStringLiteral("60"));
    }

    void soloEstaPagina()
    {
        Formulario f;
        // With page 19 current and CheckBox1 marked, moving to 2024 sets E6bano1 to 2020 (2024
        // less its offset of 4), while E3aano1 and E5bano1 keep 2023 and 2021.
        f.pagina = 19;
        f.m.EstablecerMarcado("CheckBox1", true);
        QVERIFY(f.m.EstablecerPosicion("UpDown1", 2024));
        QCOMPARE(f.m.Texto("E6bano1"), QStringLiteral("2020"));
        QCOMPARE(f.m.Texto("E3aano1"), QStringLiteral("2023"));
        QCOMPARE(f.m.Texto("E5bano1"), QStringLiteral("2021"));
    }

    void fueraDeLimites()
    {
        Formulario f;
        // 1990 lies below every spinner's lower limit, so BloqueA refuses it and E3aano1 keeps
        // 2023.
        QVERIFY(!f.r.Anyos().BloqueA(1990));
        QCOMPARE(f.m.Texto("E3aano1"), QStringLiteral("2023"));
    }

    // The staff average of the older layout: the years after y0 up to last year, column 2
    // emptied for last year, and the average of the three columns.
    void promedioPersonal_data()
    {
        QTest::addColumn<int>("y0");
        QTest::addColumn<QString>("anyo2");
        QTest::addColumn<QString>("anyo3");
        QTest::addColumn<QString>("obreros");
        // Eanomed2 and Eanomed3 follow y0 by one and two years but stay empty beyond last year,
        // 2025: y0 2025 empties both, 2024 fills only Eanomed2, and 2020 fills both. Etotmed1
        // reads 9 whatever y0 is.
        QTest::newRow("last year") << 2025 << ""
                                   << ""
                                   << "6";
        QTest::newRow("two years ago") << 2024 << "2025"
                                       << ""
                                       << "8";
        QTest::newRow("earlier") << 2020 << "2021"
                                 << "2022"
                                 << "8";
    }
    void promedioPersonal()
    {
        QFETCH(int, y0);
        QFETCH(QString, anyo2);
        QFETCH(QString, anyo3);
        QFETCH(QString, obreros);
        Formulario f;
        // The limits are set first so that every y0 in the rows lies within them.
        f.m.EstablecerLimites("UDEanomed1", 2010, 2031);
        f.m.EstablecerCeldas("Spadmin", {{"1", "4", "6", "7,5"}, {"2", "5", "0", "4"}});
        QVERIFY(f.m.EstablecerPosicion("UDEanomed1", y0));
        QCOMPARE(f.m.Texto("Eanomed1"), QString::number(y0));
        QCOMPARE(f.m.Texto("Eanomed2"), anyo2);
        QCOMPARE(f.m.Texto("Eanomed3"), anyo3);
        QCOMPARE(f.m.Texto("Etotmed1"), QStringLiteral("9"));
        QCOMPARE(f.m.Texto("Eobreros"), obreros);
    }

    void cacheAnyos()
    {
        CacheAnyos c;
        // An empty year gets -1; on an empty cache 2020 gets 1, and once 2020 and 2021 are stored,
        // 2021 gets 2 and the new 2030 gets 3.
        QCOMPARE(c.BuscarAnyo(""), -1);
        QCOMPARE(c.BuscarAnyo("2020"), 1);
        c.Guardar("2020", {"a"});
        c.Guardar("2021", {"b"});
        QCOMPARE(c.BuscarAnyo("2021"), 2);
        QCOMPARE(c.BuscarAnyo("2030"), 3);
        // 48 more years bring the count to 50 stored, after which a further unseen year, 1999,
        // gets -1.
        for (int a = 0; a < 48; ++a)
            c.Guardar(QString::number(3000 + a), {});
        QCOMPARE(c.BuscarAnyo("1999"), -1);
        QStringList v;
        // Recuperar fills v with what was stored for the year and returns true, and returns false
        // for an empty year.
        QVERIFY(c.Recuperar("2021", v));
        QCOMPARE(v, QStringList{"b"});
        QVERIFY(!c.Recuperar("", v));
    }
};

// QTEST_GUILESS_MAIN runs every slot under a QCoreApplication, and the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PruebaReglasCampos)
#include "test_reglas_campos.moc"
