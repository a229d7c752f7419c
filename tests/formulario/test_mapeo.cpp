// The mapping between the form model and the application document: round trips per section,
// the read and write rules of single fields, year placement, version switches, the machine
// catalogue, loads refused whole, and the load hook.
#include "../data/solicitudes/RellenoModelo.h"
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "common/LectorIni.h"
#include "common/TCrypto.h"
#include "document/EscritorXML.h"
#include "document/FicheroSolicitud.h"
#include "formulario/FormModel.h"
#include "formulario/MapeoSolicitud.h"

#include <QtTest>

#include <memory>

namespace {

// Loads the machine catalogue from the source tree and hands ownership to the caller; the test
// class keeps the one instance for every test that writes or reads machine codes.
std::unique_ptr<LectorIni> Catalogo()
{
    return LectorIni::DesdeArchivo(CarpetaFuentes() + QStringLiteral("/data/maquinas.ini"));
}

// Serialises one node through its own XML() method; used only for the version block, whose text
// opens the "escalares" part.
QString XMLDe(const TXMLNodo &nodo) { return nodo.XML(); }

// The XML of one part of a document: "escalares" (version and every scalar), or a section.
QString Parte(const TXMLSolicitudType &doc, const QString &parte)
{
    // For "escalares", the result is the version XML followed by one "name=text" line per soli
    // child that is not a section, in document order, so comparing two results also checks that
    // scalars come out in the same order.
    const TXMLSoliType soli = doc.Get_soli();
    if (parte == QLatin1String("escalares")) {
        QString xml = XMLDe(doc.Get_version());
        for (qsizetype i = 0; i < soli.Nodo().NumHijos(); ++i) {
            const QString &nombre = soli.Nodo().Hijo(i)->Nombre();
            // A child counts as a scalar when its name is not in the section list; every section,
            // present or not, is handled by the branch below.
            if (!TXMLSoliType::NombresSecciones().contains(nombre))
                xml += nombre + QLatin1Char('=') + soli.Nodo().Hijo(i)->Texto() + QLatin1Char('\n');
        }
        return xml;
    }
    // An absent section gives the fixed marker "(ausente)", so two documents lacking the same
    // section compare equal, while an absent section and an empty one still differ.
    NodoXML *n = soli.Nodo().Buscar(parte);
    if (!n)
        return QStringLiteral("(ausente)");
    QByteArray bytes;
    // Bytes are turned into text as Latin-1 to match the ISO-8859-1 header that Documento and the
    // generated documents carry.
    EscribirElementoXML(*n, bytes);
    return QString::fromLatin1(bytes);
}

// A document with the given soli body (scalars of a blank works company application around it).
TXMLSolicitudType Documento(const QString &cuerpo, const QString &versionform = QString(VersionFormulario),
                            const QString &extra = QString())
{
    // The version string is a parameter so the version-switch and rejection tests can store any
    // value, even an empty or non-numeric one, in versionform.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><solicitud><version><versionform>%1"
                                 "</versionform><versionproy>velmoran</versionproy></version><soli>")
                      .arg(versionform);
    // The default codtipo O and ab 1 are added only when the body does not bring its own, so a
    // test that sets them never ends up with two elements; the defaults go before the body.
    if (!cuerpo.contains(QLatin1String("<codtipo>")))
        xml += QStringLiteral("<codtipo>O</codtipo>");
    if (!cuerpo.contains(QLatin1String("<ab>")))
        xml += QStringLiteral("<ab>1</ab>");
    // The optional extra text goes after the body and before the closing soli tag.
    xml += cuerpo + extra + QStringLiteral("</soli></solicitud>");
    // Parses the Latin-1 bytes; everything a test body contains must therefore be representable in
    // Latin-1.
    return LeerSolicitud(xml.toLatin1());
}

// Starts from a fresh document on each call, so two calls on the same model can be compared for
// byte-level stability.
TXMLSolicitudType Generar(const FormModel &m, const LectorIni &cat)
{
    TXMLSolicitudType d = NuevaSolicitud();
    FormularioASolicitud(m, d, &cat);
    return d;
}

// Records what the load hook is told.
class Registro : public ReglasCarga {
public:
    // The model pointer is optional; with it, AjustarTrasCarga samples Enombre to show which
    // values are already in the model when the hook runs.
    explicit Registro(const FormModel *modelo = nullptr) : m(modelo) { }
    // Keeps the current loading flag and appends "cargando" or "cargado" to llamadas, so the full
    // order of hook calls can be compared as one list.
    void FijarCargando(bool c) override
    {
        cargando = c;
        llamadas << (c ? QStringLiteral("cargando") : QStringLiteral("cargado"));
    }
    // A change reported while the flag is false sets fueraDeCarga; every reported field name is
    // appended in arrival order, duplicates included.
    void Cambiado(const QString &campo) override
    {
        if (!cargando)
            fueraDeCarga = true;
        cambiados << campo;
    }
    // Records the version string the loader passes, in the same list as the loading flags, so its
    // position between them is checked too.
    void AjustarTrasCarga(const QString &v) override
    {
        llamadas << QStringLiteral("ajustar ") + v;
        if (m)
            vistoAlAjustar = m->Texto(QStringLiteral("Enombre"));
    }
    // Not owned; may be null, in which case vistoAlAjustar stays empty.
    const FormModel *m;
    // cargando mirrors the last FijarCargando value; fueraDeCarga latches once any change arrives
    // outside a load.
    bool cargando = false, fueraDeCarga = false;
    QStringList llamadas, cambiados;
    QString vistoAlAjustar;
};

// The one total the document holds but never reads back (present staff), recomputed after the
// load the way the editor does.
class TotalPersonal : public ReglasCarga {
public:
    // Holds a reference, so the model must outlive the hook object; both live in the same test
    // scope.
    explicit TotalPersonal(FormModel &modelo) : m(modelo) { }
    // Sums column 2 of every Spadmin row into totpersact; rows holding 3 and 4 give "7", and a
    // cell that is not a number adds 0 through toInt.
    void AjustarTrasCarga(const QString &) override
    {
        int total = 0;
        for (int f = 0; f < m.Filas(QStringLiteral("Spadmin")); ++f)
            total += m.Celda(QStringLiteral("Spadmin"), 2, f).toInt();
        m.EstablecerTexto(QStringLiteral("totpersact"), QString::number(total));
    }
    FormModel &m;
};

} // namespace

// Qt test case; the catalogue pointer is filled once in initTestCase and shared by every test slot
// that passes it to the mapping.
class TestMapeo : public QObject {
    Q_OBJECT
    std::unique_ptr<LectorIni> cat;

private slots:
    // Runs before all other slots; the check on "tipos" makes a missing or unreadable catalogue
    // fail here rather than as confusing mismatches later.
    void initTestCase()
    {
        cat = Catalogo();
        QVERIFY(cat->ExisteSeccion(QStringLiteral("tipos")));
    }

    // Every field name the mapping uses must exist in a default model; the missing names are
    // joined with spaces into the failure message.
    void catalogoDeCamposCompleto()
    {
        FormModel m;
        QStringList faltan;
        for (const QString &campo : CamposDelMapeo())
            if (!m.Existe(campo))
                faltan << campo;
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(u' ')));
    }

    void catalogoDeMaquinas()
    {
        // Two-character codes, every type with its own non-empty section, file order kept.
        const QStringList tipos = cat->Claves(QStringLiteral("tipos"));
        // The first type key must be "01", which shows that Claves keeps the file order rather
        // than sorting.
        QCOMPARE(tipos.first(), QStringLiteral("01"));
        QVERIFY(tipos.size() >= 8);
        for (const QString &t : tipos) {
            QCOMPARE(t.size(), 2);
            const QStringList subtipos = cat->Claves(t);
            QVERIFY2(!subtipos.isEmpty(), qPrintable(t));
            for (const QString &s : subtipos) {
                QCOMPARE(s.size(), 2);
                QVERIFY(!cat->Valor(t, s).isEmpty());
            }
        }
        // This entry is the one the machine tests rely on, where codes 03 and 02 display as
        // catalogue wording.
        QCOMPARE(cat->Valor(QStringLiteral("03"), QStringLiteral("02")), QStringLiteral("Camión hormigonera"));
    }

    // Document to editor to document, byte for byte, part by part, for both kinds.
    void idaYVuelta_data()
    {
        // One row per kind and part; tags look like "O lsubgrupo" or "S escalares".
        QTest::addColumn<bool>("obras");
        QTest::addColumn<QString>("parte");
        // The part list is "escalares" plus every section name, so a new section is covered by the
        // round trip without changing this test.
        QStringList partes{QStringLiteral("escalares")};
        partes += TXMLSoliType::NombresSecciones();
        partes.removeAll(QStringLiteral("experiencia_B")); // written from a working grid, never read
        for (const bool obras : {true, false})
            for (const QString &p : partes)
                QTest::addRow("%s %s", obras ? "O" : "S", qPrintable(p)) << obras << p;
    }
    // Fills a model, writes d1, loads it into a fresh model, writes d2 and compares the chosen
    // part of both documents.
    void idaYVuelta()
    {
        QFETCH(bool, obras);
        QFETCH(QString, parte);
        FormModel origen;
        relleno::RellenarModelo(origen, obras);
        const TXMLSolicitudType d1 = Generar(origen, *cat);
        // Guards against a vacuous pass: a section present in d1 must serialise to something
        // non-empty before equality with d2 means anything.
        QVERIFY(d1.Get_soli().Nodo().Buscar(parte) == nullptr || !Parte(d1, parte).isEmpty());
        FormModel cargado;
        // Without this hook totpersact would stay empty after the load and the personal section of
        // d2 would differ from d1.
        TotalPersonal total(cargado);
        SolicitudAFormulario(d1, cargado, &total, cat.get());
        const TXMLSolicitudType d2 = Generar(cargado, *cat);
        QCOMPARE(Parte(d2, parte), Parte(d1, parte));
    }

    // Runs two loads and two further saves per kind and requires the third document text to equal
    // the second, so repeated load and save cycles reach a fixed point.
    void secuenciaCompletaEstable()
    {
        // Load and save twice more: the whole text no longer changes.
        for (const bool obras : {true, false}) {
            FormModel origen;
            relleno::RellenarModelo(origen, obras);
            FormModel a, b;
            // Each loaded model needs its own TotalPersonal, since the hook holds a reference to
            // one model.
            TotalPersonal ta(a), tb(b);
            SolicitudAFormulario(Generar(origen, *cat), a, &ta, cat.get());
            const TXMLSolicitudType d2 = Generar(a, *cat);
            SolicitudAFormulario(d2, b, &tb, cat.get());
            QCOMPARE(Generar(b, *cat).XMLRaiz(), d2.XMLRaiz());
        }
    }

    // Each row names a stored fixture and the kind of filled model it must match; the cif column
    // overrides Eanif when not empty.
    void fixturasSonLasDelPrograma_data()
    {
        QTest::addColumn<bool>("obras");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("cif"); // empty: the fixture's own, valid
        QTest::newRow("obras") << true << QStringLiteral("obras.pol") << QString();
        QTest::newRow("servicios") << false << QStringLiteral("servicios.pol") << QString();
        // A stored CIF whose control character is wrong: opening keeps it, validation refuses it.
        QTest::newRow("obras, CIF erróneo")
            << true << QStringLiteral("obras-cif-erroneo.pol") << QStringLiteral("B45123456");
    }
    // Rebuilds the document from the filled model and checks that the stored fixture, once
    // decrypted, is exactly its file text.
    void fixturasSonLasDelPrograma()
    {
        QFETCH(bool, obras);
        QFETCH(QString, nombre);
        QFETCH(QString, cif);
        FormModel m;
        relleno::RellenarModelo(m, obras);
        if (!cif.isEmpty())
            m.EstablecerTexto(QStringLiteral("Eanif"), cif);
        const TXMLSolicitudType d = Generar(m, *cat);
        const QString ruta = CarpetaFuentes() + QStringLiteral("/tests/data/solicitudes/") + nombre;
        // With the regeneration variable set, the fixture is rewritten before it is read, so the
        // comparison then passes by construction; run without it to test.
        if (qEnvironmentVariableIsSet("VELMORAN_REGENERAR"))
            EscribirFicheroSolicitud(d, ruta);
        const QByteArray guardado = LeerTodo(ruta);
        // The stored file must not be plain text; only its decrypted form is compared.
        QVERIFY(!EsSolicitudEnClaro(guardado));
        TCrypto crypto;
        QCOMPARE(crypto.Descifrar(guardado), d.XMLFichero());
    }

    // Only Etiposol is set, so the generated document shows which elements the mapping writes by
    // default.
    void documentoDeEditorVacio()
    {
        FormModel m;
        m.EstablecerTexto(QStringLiteral("Etiposol"), QStringLiteral("O"));
        const TXMLSolicitudType d = Generar(m, *cat);
        const TXMLSoliType soli = d.Get_soli();
        QCOMPARE(d.Get_version().Get_versionform(), QString(VersionFormulario));
        QCOMPARE(d.Get_version().Get_versionproy(), QString(NombreAplicacion));
        // Company by default: every unconditional scalar and the company block; no question answered.
        QStringList esperados = TXMLSoliType::NombresEscalares();
        // The four question scalars are dropped from the expectation because no answer box is
        // checked, and unanswered questions are not written.
        for (const char *e : {"prvez", "jsca", "age", "aca"})
            esperados.removeAll(QLatin1String(e));
        QStringList escritos;
        for (qsizetype i = 0; i < soli.Nodo().NumHijos(); ++i)
            escritos << soli.Nodo().Hijo(i)->Nombre();
        // Children must appear exactly as the scalar list minus those four, followed by every
        // section in list order, so sections are written even when empty.
        QCOMPARE(escritos, esperados + TXMLSoliType::NombresSecciones());
        QCOMPARE(soli.Get_clasif(), QStringLiteral("S"));
        QCOMPARE(soli.Get_codorg(), QStringLiteral("0"));
        // The technical staff section always carries five rows, even from an empty editor.
        QCOMPARE(soli.Get_ptecnico().Count(), 5);
        // With no governing body chosen, orgadmon is written with no records.
        QCOMPARE(soli.Get_orgadmon().Nodo().NumHijos(), 0);
        // Generating twice from the same model must give identical text.
        QCOMPARE(Generar(m, *cat).XMLRaiz(), d.XMLRaiz());
    }

    // Single write rules: a model change and the XML expected of one part.
    void escritura_data()
    {
        // accion is a small script: "Campo=texto" sets text, "Tabla:c:f=texto" sets the cell at
        // column c and row f, "Campo#i" sets an index, and a trailing "+" or "-" checks or
        // unchecks a box.
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QString>("esperado");
        // Sgrupos2 is left empty, so only Sgrupos1 is written and the Sgrupos3 entry after the gap
        // never reaches the document.
        QTest::newRow("grupos hasta la primera celda vacía")
            << "Sgrupos1:0:0=A Sgrupos1:1:0=1 Sgrupos3:0:0=C Sgrupos3:1:0=2"
            << "lsubgrupo"
            << "<lsubgrupo><reg_lsubgrupo><tipo>O</tipo><codgrupo>A</codgrupo><codsubgr>1</codsubgr></reg_lsubgrupo></lsubgrupo>";
        // With Etiposol S each record carries tipo S.
        QTest::newRow("grupos de servicios")
            << "Etiposol=S Sgrupos1:0:0=U Sgrupos1:1:0=1"
            << "lsubgrupo"
            << "<lsubgrupo><reg_lsubgrupo><tipo>S</tipo><codgrupo>U</codgrupo><codsubgr>1</codsubgr></reg_lsubgrupo></lsubgrupo>";
        // Index 4 of Rorgano writes an empty codorg with the Eotroorg text as deorg.
        QTest::newRow("órgano otros")
            << "Rorgano#4 Eotroorg=Junta"
            << "orgadmon"
            << "<orgadmon><reg_orgadmon><codorg/><deorg>Junta</deorg></reg_orgadmon></orgadmon>";
        // Index 3 ignores Eotroorg entirely and leaves orgadmon with no records.
        QTest::newRow("órgano consejo sin otros") << "Rorgano#3 Eotroorg=Junta"
                                                  << "orgadmon"
                                                  << "<orgadmon/>";
        // The servicios ladder has three rows with experience 0, 5 and 15 and group 1; only the
        // first carries its count, 4, and the 9 set in Enumtratc4 appears in none of them.
        QTest::newRow("escalera de servicios")
            << "Etiposol=S Enumtratc1=4 Enumtratc4=9"
            << "ptecnico"
            << "<ptecnico><reg_ptecnico><codptec/><trabaj>4</trabaj><grupo>1</grupo><exper>0</exper></reg_ptecnico>"
               "<reg_ptecnico><codptec/><trabaj/><grupo>1</grupo><exper>5</exper></reg_ptecnico>"
               "<reg_ptecnico><codptec/><trabaj/><grupo>1</grupo><exper>15</exper></reg_ptecnico></ptecnico>";
        // Only obreros and total are written; "1.234,5" drops the thousands dot and turns the
        // decimal comma into a point, becoming 1234.5, and total comes from totpersact.
        QTest::newRow("personal de servicios") << "Etiposol=S Eencargados=3 Eobreros=1.234,5 totpersact=7 Enotecnicos=2"
                                               << "personal"
                                               << "<personal><obreros>1234.5</obreros><total>7</total></personal>";
        // Only the first year box holds a year, so one malquiler row is written; the Smateriales
        // line for 2019 matches no year and adds no lmalquiler entry.
        QTest::newRow("alquiler sin año no se escribe")
            << "E5bano1=2021 E5bano2= E5bano3= E5bano4= E5bano5= Smateriales:0:0=2019 Smateriales:1:0=X"
            << "malquiler"
            << "<malquiler><reg_malquiler><codmalq/><ano>2021</ano><alquiler/><coddivisa>1</coddivisa><lmalquiler/></reg_malquiler></malquiler>";
        // Only the checked IAE box is written; its day/month/year text is stored year-month-day,
        // so 3/4/2001 becomes 2001-04-03, and the unchecked first box is ignored.
        QTest::newRow("iae solo casillas marcadas")
            << "Calta2+ Eepigrafe2=501.1 Efalta2=3/4/2001 Edescripcion2=Obras Eepigrafe1=999"
            << "iae"
            << "<iae><reg_iae><codiae/><epigrafe>501.1</epigrafe><fecha>2001-04-03</fecha><descripcion>Obras</descripcion></reg_iae></iae>";
        // With the general Calta box unchecked, no IAE row is written even though box 2 is
        // checked.
        QTest::newRow("iae sin casilla general") << "Calta- Calta2+ Eepigrafe2=501.1"
                                                 << "iae"
                                                 << "<iae/>";
        // With the contribution box checked, one record is written with only its al date.
        QTest::newRow("cuentas de cotización")
            << "Cccotizacion+ Efinf3fin=01/02/2020"
            << "ctacotiza"
            << "<ctacotiza><reg_ctacotiza><codcotiza/><numcta/><del/><al>2020-02-01</al></reg_ctacotiza></ctacotiza>";
        // Text that does not start with catalogue codes is stored whole as modelo, with -1 in both
        // code fields.
        QTest::newRow("máquina libre")
            << "Smaquinaria:0:0=Grúa 3.5 t Smaquinaria:1:0=1"
            << "maquinaria"
            << "<maquinaria><reg_maquinaria><codmaq/><codstmaq>-1</codstmaq><codtimaq>-1</codtimaq><modelo>Grúa 3.5 t</modelo><unidades>1</unidades><adquisicion/><actual/><coddivisa>1</coddivisa></reg_maquinaria></maquinaria>";
        // "03.02.otro texto" stores the two codes and an empty modelo; the text after the codes is
        // not kept, and "1.500" becomes 1500.
        QTest::newRow("máquina del catálogo")
            << "Smaquinaria:0:0=03.02.otro texto Smaquinaria:1:0=2 Smaquinaria:2:0=1.500"
            << "maquinaria"
            << "<maquinaria><reg_maquinaria><codmaq/><codstmaq>03</codstmaq><codtimaq>02</codtimaq><modelo/><unidades>2</unidades><adquisicion>1500</adquisicion><actual/><coddivisa>1</coddivisa></reg_maquinaria></maquinaria>";
        // A leading -1 written by hand is not taken as a code pair; the whole text becomes the
        // free modelo.
        QTest::newRow("máquina -1 escrita a mano")
            << "Smaquinaria:0:0=-1.02.x"
            << "maquinaria"
            << "<maquinaria><reg_maquinaria><codmaq/><codstmaq>-1</codstmaq><codtimaq>-1</codtimaq><modelo>-1.02.x</modelo><unidades/><adquisicion/><actual/><coddivisa>1</coddivisa></reg_maquinaria></maquinaria>";
        // Row 0 holds only its second column and is dropped; row 1 is written with 12,5 as 12.5.
        QTest::newRow("capital solo filas usadas")
            << "Scapital:1:0=B1 Scapital:0:1=Ana Scapital:2:1=12,5"
            << "capital"
            << "<capital><reg_capital><nombre>Ana</nombre><nif/><porcentaje>12.5</porcentaje></reg_capital></capital>";
        // A padmin row is written as soon as any of its columns holds a value, here only
        // empleados.
        QTest::newRow("personal por categorías con cualquier columna")
            << "Spadmin:2:0=3"
            << "padmin"
            << "<padmin><reg_padmin><codadm/><categoria/><empleados>3</empleados><grupocotizacion/></reg_padmin></padmin>";
        // Empty esperado: the individual case is checked by the scalar assertions at the end of
        // escritura, selected by this tag.
        QTest::newRow("individual sin bloque de empresa")
            << "AB#0 Eregistro=R Ecuan3=2024 Ecuan2=2023 Einicio=1/2/2003 Efechaini=5/5/2005"
            << "escalares"
            << "";
        // Checked through its tag: age must be N and prvez absent.
        QTest::newRow("pregunta con No") << "Csoli3N+"
                                         << "escalares"
                                         << "";
    }
    // Every row starts from Etiposol O, so rows that need servicios set Etiposol S again in their
    // script.
    void escritura()
    {
        QFETCH(QString, accion);
        QFETCH(QString, parte);
        QFETCH(QString, esperado);
        FormModel m;
        m.EstablecerTexto(QStringLiteral("Etiposol"), QStringLiteral("O"));
        // Splits only at a space followed by a name and one of the operators, so values with
        // spaces such as "Grúa 3.5 t" or "otro texto" stay in one step.
        for (const QString &paso : accion.split(QRegularExpression(QStringLiteral(" (?=[A-Za-z_0-9]+[:=#+-])")))) {
            // A trailing sign is tested before '#' and '=', so a step like "Calta2+" sets a check
            // and is never read as text.
            if (paso.endsWith(QLatin1Char('+')) || paso.endsWith(QLatin1Char('-'))) {
                m.EstablecerMarcado(paso.chopped(1), paso.endsWith(QLatin1Char('+')));
            } else if (paso.contains(QLatin1Char('#'))) {
                const QStringList p = paso.split(QLatin1Char('#'));
                m.EstablecerIndice(p[0], p[1].toInt());
            } else {
                // Text before the first '=' is the target; exactly three colon-separated parts
                // mean a table cell, and anything else a plain field.
                const qsizetype igual = paso.indexOf(QLatin1Char('='));
                const QStringList c = paso.left(igual).split(QLatin1Char(':'));
                if (c.size() == 3)
                    m.EstablecerCelda(c[0], c[1].toInt(), c[2].toInt(), paso.mid(igual + 1));
                else
                    m.EstablecerTexto(c[0], paso.mid(igual + 1));
            }
        }
        const TXMLSolicitudType d = Generar(m, *cat);
        // Section parts are compared as serialised XML; the scalar rows carry no expected text and
        // are checked field by field below.
        if (parte != QLatin1String("escalares")) {
            QCOMPARE(Parte(d, parte), esperado);
            return;
        }
        const TXMLSoliType s = d.Get_soli();
        // "pregunta con No" needs its own assertions; every other scalar row is the individual
        // case.
        if (QTest::currentDataTag() == QByteArray("pregunta con No")) {
            QCOMPARE(s.Get_age(), QStringLiteral("N"));
            QVERIFY(!s.Tiene(u"prvez"));
            return;
        }
        // Individual applicant: ab is 0, the company-only registro and csocial are not written,
        // Ecuan3 is stored as cuan1 with cuan2 empty, and inicio comes from Einicio rather than
        // Efechaini.
        QCOMPARE(s.Get_ab(), 0);
        QVERIFY(!s.Tiene(u"registro"));
        QVERIFY(!s.Tiene(u"csocial"));
        QCOMPARE(s.Get_cuan1(), QStringLiteral("2024"));
        QCOMPARE(s.Get_cuan2(), QString());
        QCOMPARE(s.Get_inicio(), QStringLiteral("2003-02-01"));
    }

    // An impossible day such as 31/02 must abort the write with an error whose message names both
    // the bad text and the field's label.
    void fechaNoValidaNombraElCampo()
    {
        FormModel m;
        m.EstablecerTexto(QStringLiteral("Efecha"), QStringLiteral("31/02/2020"));
        TXMLSolicitudType d = NuevaSolicitud();
        try {
            FormularioASolicitud(m, d, cat.get());
            QFAIL("se esperaba un error");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(QLatin1String("31/02/2020"))
                         && e.mensaje().contains(QLatin1String("Lugar y fecha")),
                     qPrintable(e.mensaje()));
        }
    }

    // Single read rules: a document body and the control values expected.
    void lectura_data()
    {
        // Each body is wrapped by Documento, which supplies codtipo O and ab 1 unless the body
        // sets them.
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QStringList>(
            "esperado"); // "Campo=texto", "Campo+"/"Campo-" check, "Tabla:c:f=texto", "Campo#i"
        // The street type is matched regardless of case: AVENIDA selects index 2.
        QTest::newRow("vía sin mayúsculas") << "<via>AVENIDA</via>" << QStringList{"Ctvia#2"};
        // An unknown street type leaves the index at -1.
        QTest::newRow("vía desconocida") << "<via>Senda</via>" << QStringList{"Ctvia#-1"};
        // A stored fax is not loaded; the field stays empty.
        QTest::newRow("fax vaciado") << "<fax>999</fax>" << QStringList{"Efax="};
        // A stored CR LF pair loads as a single line feed.
        QTest::newRow("memo con CR LF") << "<obs>a&#13;\nb</obs>" << QStringList{"M6obs=a\nb"};
        // For a company, inicio fills both Einicio and Efechaini, and 1000.5 is shown with a
        // decimal comma.
        QTest::newRow("empresa lee fecha de inicio dos veces")
            << "<inicio>2001-02-03</inicio><registro>R</registro><csocial>1000.5</csocial>"
            << QStringList{"Einicio=03/02/2001", "Efechaini=03/02/2001", "Eregistro=R", "Ecasocial=1000,5"};
        // For an individual, Efechaini and Eregistro stay empty and cuan1 and cuan2 move to Ecuan3
        // and Ecuan4, leaving Ecuan1 empty.
        QTest::newRow("individual sin bloque de empresa")
            << "<ab>0</ab><inicio>2001-02-03</inicio><registro>R</registro><cuan1>2020</cuan1><cuan2>2019</cuan2>"
            << QStringList{"Einicio=03/02/2001", "Efechaini=", "Eregistro=", "Ecuan3=2020", "Ecuan4=2019", "Ecuan1="};
        // For an individual the canuales values load the opposite way from a company: S leaves the
        // box unchecked and N checks the second.
        QTest::newRow("cuentas de individual")
            << "<ab>0</ab><canuales>S</canuales><canuales2>N</canuales2>" << QStringList{"Ccanuales-", "Ccanuales2+"};
        QTest::newRow("cuentas de empresa")
            << "<canuales>S</canuales><canuales2>S</canuales2>" << QStringList{"Ccanuales+", "Ccanuales2+"};
        // Each answer checks the yes or the no box of its pair; prvez N checks Csoli1N, age S
        // checks Csoli3, aca N checks Csoli4N, and the Csoli2 pair, with no element, stays clear.
        QTest::newRow("preguntas") << "<prvez>N</prvez><age>S</age><aca>N</aca>"
                                   << QStringList{"Csoli1-", "Csoli1N+", "Csoli3+", "Csoli3N-",
                                                  "Csoli4-", "Csoli4N+", "Csoli2-", "Csoli2N-"};
        // Code 3 selects index 2 and checks only organo3.
        QTest::newRow("órgano elegido") << "<codorg>3</codorg>"
                                        << QStringList{"Rorgano#2", "organo3+", "organo1-", "organo5-"};
        QTest::newRow("órgano ninguno") << "<codorg>0</codorg>" << QStringList{"Rorgano#-1", "organo1-"};
        // The stored hojas value is ignored; the sheet counts come from the rows actually read,
        // one personal_anexo row here.
        QTest::newRow("hojas por filas leídas")
            << "<hojas>7</hojas><personal_anexo><reg_personal_anexo><tipo>1</tipo></reg_personal_anexo></personal_anexo>"
            << QStringList{"Etranumhojas=1", "Easinumhojas=0", "grid_personal:0:0=1"};
        // IAE records map by position: the second record fills box 2, and the empty first record
        // leaves Calta1 unchecked.
        QTest::newRow("iae por posición")
            << "<iae><reg_iae/><reg_iae><epigrafe>5</epigrafe><fecha>2001-01-02</fecha><descripcion>D</descripcion></reg_iae></iae>"
            << QStringList{"Calta+", "Calta1-", "Calta2+", "Eepigrafe2=5", "Efalta2=02/01/2001", "Edescripcion2=D"};
        QTest::newRow("orgadmon ausente") << "<orgadmon/>" << QStringList{"Eotroorg="};
        // Seven records spread over the six group tables: Sgrupos1 gets two rows and each of the
        // others one.
        QTest::newRow("grupos repartidos") << "<lsubgrupo>"
                + QString("<reg_lsubgrupo><codgrupo>G</codgrupo><codsubgr>1</codsubgr></reg_lsubgrupo>").repeated(7)
                + "</lsubgrupo>" << QStringList{"Sgrupos1:0:1=G", "Sgrupos2:0:0=G", "Sgrupos2:0:1=", "Sgrupos6:1:0=1"};
        // An empty section leaves the first cell blank.
        QTest::newRow("tabla sin filas") << "<capital/>" << QStringList{"Scapital:0:0="};
        // The year-month-day date is shown day/month/year in column 2, and Easinumhojas counts the
        // rows read.
        QTest::newRow("astecni fecha")
            << "<astecni><reg_astecni><denomina>D</denomina><fecha>2024-03-05</fecha></reg_astecni></astecni>"
            << QStringList{"grid_asistencia:2:0=05/03/2024", "Easinumhojas=1"};
        // Three finance years fill E3aano1 to E3aano3, amounts use a decimal comma, and PBEdit1
        // shows the last year, 2021.
        QTest::newRow("finanzas año de referencia")
            << "<finanzas><reg_finanzas><ano>2019</ano><capsus>10.5</capsus></reg_finanzas><reg_finanzas><ano>2020</ano></reg_finanzas>"
               "<reg_finanzas><ano>2021</ano></reg_finanzas></finanzas>"
            << QStringList{"E3aano1=2019", "Ecapsus1=10,5", "E3aano3=2021", "PBEdit1=2021"};
    }
    // Loads without a hook, so only the mapping's own rules shape the model.
    void lectura()
    {
        QFETCH(QString, cuerpo);
        QFETCH(QStringList, esperado);
        FormModel m;
        SolicitudAFormulario(Documento(cuerpo), m, nullptr, cat.get());
        for (const QString &e : esperado) {
            if (e.endsWith(QLatin1Char('+')) || e.endsWith(QLatin1Char('-'))) {
                QVERIFY2(m.Marcado(e.chopped(1)) == e.endsWith(QLatin1Char('+')), qPrintable(e));
            } else if (e.contains(QLatin1Char('#'))) {
                const QStringList p = e.split(QLatin1Char('#'));
                QVERIFY2(m.Indice(p[0]) == p[1].toInt(),
                         qPrintable(e + QStringLiteral(" != ") + QString::number(m.Indice(p[0]))));
            } else {
                const qsizetype igual = e.indexOf(QLatin1Char('='));
                const QStringList c = e.left(igual).split(QLatin1Char(':'));
                const QString valor = c.size() == 3 ? m.Celda(c[0], c[1].toInt(), c[2].toInt()) : m.Texto(c[0]);
                QVERIFY2(valor == e.mid(igual + 1), qPrintable(e + QStringLiteral(" != ") + valor));
            }
        }
    }

    // With eight group records, Sgrupos1 and Sgrupos2 get two rows and the other four one each.
    void gruposColorYFilas()
    {
        FormModel m;
        SolicitudAFormulario(
            Documento(QStringLiteral("<lsubgrupo>")
                      + QStringLiteral("<reg_lsubgrupo><codgrupo>G</codgrupo><codsubgr>1</codsubgr></reg_lsubgrupo>")
                            .repeated(8)
                      + QStringLiteral("</lsubgrupo>")),
            m, nullptr, cat.get());
        for (int g = 1; g <= 6; ++g) {
            const QString t = FormModel::Nombre(QStringLiteral("Sgrupos"), g);
            QCOMPARE(m.Filas(t), g <= 2 ? 2 : 1);
            // Only Sgrupos2 gets the focus colour, and its current row is 1, its second row.
            QCOMPARE(m.Color(t), g == 2 ? kColorFoco : kColorFilaPar);
        }
        QCOMPARE(m.FilaActual(QStringLiteral("Sgrupos2")), 1);
    }

    // Year blocks of both kinds, with and without gaps between the years stored.
    void anyos_data()
    {
        // Each row gives the kind, a section body and the values expected after loading.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QStringList>("esperado");
        // Writes the year into both ano and admon, so where a year lands can be seen from either
        // field.
        const auto Obras = [](QList<int> anyos) {
            QString x = QStringLiteral("<obras>");
            for (int a : anyos)
                x += QStringLiteral("<reg_obras><ano>%1</ano><admon>%1</admon></reg_obras>").arg(a);
            return x + QStringLiteral("</obras>");
        };
        // Five consecutive years fill positions 1 to 5 in order.
        QTest::newRow("obras O seguidas")
            << "O" << Obras({2021, 2022, 2023, 2024, 2025}) << QStringList{"E6bano1=2021", "Eadmon5=2025"};
        // A missing year leaves its own position empty; 2024 still lands in position 4.
        QTest::newRow("obras O con hueco") << "O" << Obras({2021, 2022, 2024, 2025})
                                           << QStringList{"E6bano3=", "E6bano4=2024", "Eadmon4=2024", "Eadmon5=2025"};
        // For S the stored years take positions 3 to 5, and positions 1 and 2 are filled with the
        // two years before the first, 2021 and 2022.
        QTest::newRow("obras S") << "S" << Obras({2023, 2024, 2025})
                                 << QStringList{"E6bano3=2023", "E6bano5=2025", "E6bano1=2021", "E6bano2=2022"};
        // Two S years sit at positions 3 and 4, with 2021 and 2022 again before them.
        QTest::newRow("obras S hasta el cuarto")
            << "S" << Obras({2023, 2024}) << QStringList{"E6bano4=2024", "E6bano1=2021", "E6bano2=2022"};
        // An S gap behaves like an O gap: 2024 is absent, so position 4 stays empty and 2025
        // reaches position 5.
        QTest::newRow("obras S con hueco")
            << "S" << Obras({2023, 2025}) << QStringList{"E6bano3=2023", "E6bano4=", "Eadmon5=2025", "E6bano1=2021"};
        // The finance year 2020 is absent, so position 2 is empty and 2021 with its amount lands
        // in position 3.
        QTest::newRow("finanzas con hueco")
            << "O"
            << "<finanzas><reg_finanzas><ano>2019</ano></reg_finanzas><reg_finanzas><ano>2021</ano><capsus>7</capsus></reg_finanzas></finanzas>"
            << QStringList{"E3aano1=2019", "E3aano3=2021", "Ecapsus3=7", "Ecapsus2="};
        // Rental lines go to Smateriales with their year in column 0, the company in column 1 and
        // the units in column 4.
        QTest::newRow("alquiler S")
            << "S"
            << "<malquiler><reg_malquiler><ano>2023</ano><alquiler>5</alquiler><lmalquiler><reg_lmalquiler><empresa>E</empresa>"
               "<importe>5</importe><unidades>1</unidades></reg_lmalquiler></lmalquiler></reg_malquiler><reg_malquiler><ano>2024</ano></reg_malquiler>"
               "<reg_malquiler><ano>2025</ano></reg_malquiler></malquiler>"
            << QStringList{"E5bano3=2023",         "Ealquiler3=5",      "E5bano1=2021",     "E5bano2=2022",
                           "Smateriales:0:0=2023", "Smateriales:1:0=E", "Smateriales:4:0=1"};
        // With no rental or experience section, both year blocks start at 2017, four years before
        // the reference year 2021.
        QTest::newRow("alquiler vacío desde el año de referencia")
            << "O"
            << "<finanzas><reg_finanzas><ano>2019</ano></reg_finanzas><reg_finanzas><ano>2020</ano></reg_finanzas>"
               "<reg_finanzas><ano>2021</ano></reg_finanzas></finanzas>"
            << QStringList{"E5bano1=2017", "E6aano1=2017"};
        const QString exp = QStringLiteral(
            "<experiencia><reg_experiencia><cert>C</cert><lexperiencia>%1</lexperiencia></reg_experiencia></experiencia>");
        // Code c is written with year anyo0 + c and amount c × 10; with base 2020, code 3 gives
        // year 2023 and amount 30.
        const auto Lexp = [](QList<int> codigos, int anyo0) {
            QString x;
            for (int c : codigos)
                x += QStringLiteral(
                         "<reg_lexperiencia><codlexp>%1</codlexp><ano>%2</ano><importe>%3</importe></reg_lexperiencia>")
                         .arg(c)
                         .arg(anyo0 + c)
                         .arg(c * 10);
            return x;
        };
        // Amounts land in Sexperiencia columns 9 to 13 by code: code 1 in column 9 with 10, code 5
        // in column 13 with 50.
        QTest::newRow("experiencia O") << "O" << exp.arg(Lexp({1, 2, 3, 4, 5}, 2020))
                                       << QStringList{"E6aano1=2021", "E6aano5=2025", "Sexperiencia:9:0=10",
                                                      "Sexperiencia:13:0=50"};
        // Without code 2, year position 2 and column 10 stay empty while the later codes keep
        // their places.
        QTest::newRow("experiencia O con hueco")
            << "O" << exp.arg(Lexp({1, 3, 4, 5}, 2020))
            << QStringList{"E6aano2=", "E6aano3=2023", "Sexperiencia:10:0=", "Sexperiencia:11:0=30",
                           "Sexperiencia:13:0=50"};
        // For S, codes 3 to 5 keep their positions, and positions 1 and 2 receive the two
        // preceding years.
        QTest::newRow("experiencia S") << "S" << exp.arg(Lexp({3, 4, 5}, 2020))
                                       << QStringList{"E6aano3=2023", "E6aano1=2021", "E6aano2=2022",
                                                      "Sexperiencia:11:0=30", "Sexperiencia:9:0="};
    }
    void anyos()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, cuerpo);
        QFETCH(QStringList, esperado);
        FormModel m;
        // E3aano3 is set before the load; rows whose body has no finanzas section are checked
        // against a model that already holds 2021 there.
        m.EstablecerTexto(QStringLiteral("E3aano3"), QStringLiteral("2021"));
        SolicitudAFormulario(Documento(QStringLiteral("<codtipo>%1</codtipo>").arg(tipo) + cuerpo), m, nullptr,
                             cat.get());
        for (const QString &e : esperado) {
            const qsizetype igual = e.indexOf(QLatin1Char('='));
            const QStringList c = e.left(igual).split(QLatin1Char(':'));
            const QString valor = c.size() == 3 ? m.Celda(c[0], c[1].toInt(), c[2].toInt()) : m.Texto(c[0]);
            QVERIFY2(valor == e.mid(igual + 1), qPrintable(e + QStringLiteral(" != ") + valor));
        }
    }

    // Each row pairs a stored version string with the four switches InterruptoresDeVersion must
    // return for it.
    void interruptores_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("v1");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("v3");
        QTest::addColumn<bool>("v4");
        QTest::newRow("actual") << "02_10_2019" << false << false << false << false;
        QTest::newRow("2015 exacta") << "04_08_2015" << true << false << true << false;
        QTest::newRow("2014") << "01_01_2014" << true << true << true << false;
        QTest::newRow("abril 2019") << "24_04_2019" << false << true << true << false;
        // Differs from the previous row only in experienciaAntigua, so two version strings sharing
        // a month and year are told apart.
        QTest::newRow("otra de abril 2019") << "10_04_2019" << false << false << true << false;
        QTest::newRow("mayo 2019") << "01_05_2019" << false << false << false << false;
        QTest::newRow("junio 2019") << "15_06_2019" << false << false << false << false;
        QTest::newRow("2018") << "01_12_2018" << false << true << true << false;
        // Together with the next row, this marks the single point where finanzasAntiguas changes.
        QTest::newRow("antes de noviembre 2009") << "17_11_2009" << true << true << true << true;
        QTest::newRow("18 noviembre 2009") << "18_11_2009" << true << true << true << false;
        QTest::newRow("posterior") << "01_01_2024" << false << false << false << false;
    }
    // QTEST compares each switch with the column of the same row named by its second argument.
    void interruptores()
    {
        QFETCH(QString, version);
        const InterruptoresVersion v = InterruptoresDeVersion(version);
        QTEST(v.epigrafeEnDescripcion, "v1");
        QTEST(v.experienciaAntigua, "v2");
        QTEST(v.autorizacionesInvertidas, "v3");
        QTEST(v.finanzasAntiguas, "v4");
    }

    void interruptoresAplicados_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("esperado");
        // In this version the stored epigrafe text loads into Edescripcion1 with Eepigrafe1 empty,
        // and the two authorisation answers load inverted.
        QTest::newRow("2015: epígrafe en descripción, autorizaciones invertidas, experiencia actual")
            << "04_08_2015"
            << "O" << QStringList{"Edescripcion1=501", "Eepigrafe1=",  "Cautorizajunta-",
                                  "Cautorizajunta1+",  "E6aano1=2001", "Sexperiencia:9:0=1"};
        QTest::newRow("actual") << "02_10_2019"
                                << "O"
                                << QStringList{"Edescripcion1=D", "Eepigrafe1=501", "Cautorizajunta+",
                                               "Cautorizajunta1-", "E6aano1=2001"};
        // Ten stored years in the old layout: for O the last five, codes 6 to 10, fill positions 1
        // to 5.
        QTest::newRow("abril 2019 O: diez años, los cinco últimos")
            << "24_04_2019"
            << "O"
            << QStringList{"E6aano1=2006", "E6aano5=2010", "Sexperiencia:9:0=6", "Sexperiencia:13:0=10",
                           "Cautorizajunta-"};
        // For S the same ten stored years load as codes 3 to 5 at positions 3 to 5.
        QTest::newRow("abril 2019 S: posiciones 3 a 5")
            << "24_04_2019"
            << "S"
            << QStringList{"E6aano3=2003", "E6aano5=2005", "Sexperiencia:11:0=3", "Sexperiencia:13:0=5",
                           "E6aano1=2001"};
        QTest::newRow("junio 2019") << "15_06_2019"
                                    << "O" << QStringList{"Cautorizajunta+", "Eepigrafe1=501", "E6aano1=2001"};
    }
    void interruptoresAplicados()
    {
        QFETCH(QString, version);
        QFETCH(QString, tipo);
        QFETCH(QStringList, esperado);
        QString lexp;
        // Record p stores year 2000 + p and amount p, so code 7 reads back as year 2007 and amount
        // 7.
        for (int p = 1; p <= 10; ++p)
            lexp += QStringLiteral(
                        "<reg_lexperiencia><codlexp>%1</codlexp><ano>%2</ano><importe>%1</importe></reg_lexperiencia>")
                        .arg(p)
                        .arg(2000 + p);
        // autorizajunta S and autorizajunta1 N, plus one IAE record, make the authorisation and
        // IAE switches visible; only version 24_04_2019 gets all ten experience records, and the
        // others are cut before code 6.
        const QString cuerpo
            = QStringLiteral(
                  "<codtipo>%1</codtipo><autorizajunta>S</autorizajunta><autorizajunta1>N</autorizajunta1>"
                  "<iae><reg_iae><epigrafe>501</epigrafe><fecha>2001-01-01</fecha><descripcion>D</descripcion></reg_iae></iae>")
                  .arg(tipo);
        // The current layout stores at most five year rows: the old one ten.
        const QString experiencia
            = QStringLiteral(
                  "<experiencia><reg_experiencia><cert>C</cert><lexperiencia>%1</lexperiencia></reg_experiencia></experiencia>")
                  .arg(version == QLatin1String("24_04_2019")
                           ? lexp
                           : lexp.left(lexp.indexOf(QLatin1String("<reg_lexperiencia><codlexp>6"))));
        FormModel m;
        // The version string is stored in versionform, which is where the loader picks its
        // switches from.
        SolicitudAFormulario(Documento(cuerpo + experiencia, version), m, nullptr, cat.get());
        for (const QString &e : esperado) {
            if (e.endsWith(QLatin1Char('+')) || e.endsWith(QLatin1Char('-'))) {
                QVERIFY2(m.Marcado(e.chopped(1)) == e.endsWith(QLatin1Char('+')), qPrintable(e));
                continue;
            }
            const qsizetype igual = e.indexOf(QLatin1Char('='));
            const QStringList c = e.left(igual).split(QLatin1Char(':'));
            const QString valor = c.size() == 3 ? m.Celda(c[0], c[1].toInt(), c[2].toInt()) : m.Texto(c[0]);
            QVERIFY2(valor == e.mid(igual + 1), qPrintable(e + QStringLiteral(" != ") + valor));
        }
    }

    // Machines: catalogue wording, one-character codes, free text, codes the catalogue lacks.
    void maquinas_data()
    {
        // igualAlGuardar says whether saving the loaded model reproduces the same maquinaria XML.
        QTest::addColumn<QString>("st");
        QTest::addColumn<QString>("ti");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<bool>("igualAlGuardar");
        // Catalogue codes display as "st.ti." followed by the catalogue wording.
        QTest::newRow("catálogo") << "03"
                                  << "02"
                                  << ""
                                  << "03.02.Camión hormigonera" << true;
        // One-character codes are shown padded and resolved, but the save writes the two-character
        // codes, so the section changes.
        QTest::newRow("un carácter") << "3"
                                     << "2"
                                     << ""
                                     << "03.02.Camión hormigonera" << false;
        // Free text with -1 codes shows only the model text and saves back unchanged.
        QTest::newRow("libre") << "-1"
                               << "-1"
                               << "Grúa 3.5.t"
                               << "Grúa 3.5.t" << true;
        // Codes absent from the catalogue keep their "st.ti." prefix with no wording and still
        // round-trip.
        QTest::newRow("código ausente del catálogo") << "07"
                                                     << "99"
                                                     << ""
                                                     << "07.99." << true;
        QTest::newRow("código ausente con texto") << "98"
                                                  << "01"
                                                  << "Perfiladora"
                                                  << "98.01.Perfiladora" << true;
    }
    // Every row stores 3 units at 100 acquisition and 80 current value.
    void maquinas()
    {
        QFETCH(QString, st);
        QFETCH(QString, ti);
        QFETCH(QString, modelo);
        QFETCH(QString, mostrado);
        QFETCH(bool, igualAlGuardar);
        const QString fila
            = QStringLiteral(
                  "<maquinaria><reg_maquinaria><codmaq/><codstmaq>%1</codstmaq><codtimaq>%2</codtimaq><modelo>%3</modelo>"
                  "<unidades>3</unidades><adquisicion>100</adquisicion><actual>80</actual><coddivisa>1</coddivisa>"
                  "</reg_maquinaria></maquinaria>")
                  .arg(st, ti, modelo);
        const TXMLSolicitudType d = Documento(fila);
        FormModel m;
        SolicitudAFormulario(d, m, nullptr, cat.get());
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 0, 0), mostrado);
        // Column 4 holds units × acquisition, 3 × 100 = 300, and column 5 units × current, 3 × 80
        // = 240.
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 4, 0), QStringLiteral("300"));
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 5, 0), QStringLiteral("240"));
        // "No Leido" must never appear as the displayed text, whatever the codes.
        QVERIFY(!m.Celda(QStringLiteral("Smaquinaria"), 0, 0).contains(QLatin1String("No Leido")));
        QCOMPARE(Parte(Generar(m, *cat), QStringLiteral("maquinaria")) == Parte(d, QStringLiteral("maquinaria")),
                 igualAlGuardar);
    }

    // 3000 × 2000000000 is 6000000000000, past the 32-bit range, so the load is expected to
    // compute this product in 64 bits, with the sign kept for the negative value.
    void productosEn64Bits()
    {
        FormModel m;
        SolicitudAFormulario(
            Documento(QStringLiteral(
                "<maquinaria><reg_maquinaria><codstmaq>-1</codstmaq><modelo>M</modelo><unidades>3000</unidades>"
                "<adquisicion>2000000000</adquisicion><actual>-2000000000</actual></reg_maquinaria></maquinaria>")),
            m, nullptr, cat.get());
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 4, 0), QStringLiteral("6000000000000"));
        QCOMPARE(m.Celda(QStringLiteral("Smaquinaria"), 5, 0), QStringLiteral("-6000000000000"));
    }

    // A document that cannot be loaded whole leaves the model exactly as it was.
    void rechazadoEntero_data()
    {
        // mensaje is a fragment the error text must contain, naming what made the load fail.
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("mensaje");
        const QString v(VersionFormulario);
        // Each ab value here replaces the default, because Documento skips its own ab when the
        // body contains "<ab>".
        QTest::newRow("ab no numérico") << "<ab>x</ab>" << v << "tipo de empresa";
        QTest::newRow("ab vacío") << "<ab></ab>" << v << "tipo de empresa";
        QTest::newRow("ab fuera de la lista") << "<ab>2</ab>" << v << "tipo de empresa";
        // Version rows use an empty body so the version string alone causes the refusal.
        QTest::newRow("versión no numérica") << ""
                                             << "xx_yy_zzzz"
                                             << "versión del formulario";
        QTest::newRow("versión vacía") << ""
                                       << ""
                                       << "versión del formulario";
        QTest::newRow("órgano fuera de la lista") << "<codorg>9</codorg>" << v << "órgano";
        QTest::newRow("órgano no numérico") << "<codorg>a</codorg>" << v << "órgano";
        // Six IAE records exceed the rows the editor holds, and the message reports the count.
        QTest::newRow("seis iae") << "<iae>" + QString("<reg_iae><epigrafe>1</epigrafe></reg_iae>").repeated(6)
                + "</iae>" << v << "«iae» tiene 6 filas";
        // The position limits depend on the kind: three finance rows, five rental rows for O,
        // three works rows for S, five experience years.
        QTest::newRow("cuatro finanzas") << "<finanzas>" + QString("<reg_finanzas/>").repeated(4) + "</finanzas>" << v
                                         << "«finanzas»";
        QTest::newRow("seis alquileres O")
            << "<malquiler>" + QString("<reg_malquiler/>").repeated(6) + "</malquiler>" << v << "«malquiler»";
        QTest::newRow("cuatro obras S") << "<codtipo>S</codtipo><obras>" + QString("<reg_obras/>").repeated(4)
                + "</obras>" << v << "«obras»";
        QTest::newRow("seis años de experiencia") << "<experiencia><reg_experiencia><cert>C</cert><lexperiencia>"
                + QString("<reg_lexperiencia/>").repeated(6) + "</lexperiencia></reg_experiencia></experiencia>"
                                                  << v << "«lexperiencia»";
        // Units must be whole numbers; 1.5 is refused.
        QTest::newRow("unidades decimales")
            << "<maquinaria><reg_maquinaria><unidades>1.5</unidades></reg_maquinaria></maquinaria>" << v
            << "número entero";
        // 99999999999 exceeds the largest 32-bit integer, 2147483647, and is refused as a
        // non-integer.
        QTest::newRow("valor enorme")
            << "<maquinaria><reg_maquinaria><actual>99999999999</actual></reg_maquinaria></maquinaria>" << v
            << "número entero";
    }
    void rechazadoEntero()
    {
        QFETCH(QString, cuerpo);
        QFETCH(QString, version);
        QFETCH(QString, mensaje);
        FormModel m;
        // Starts from a filled model so any partial load would show up against its snapshot.
        relleno::RellenarModelo(m, true);
        const QByteArray antes = m.FotoValores();
        // Everything a load would set comes first in the document, the fault last.
        const QString previo
            = QStringLiteral("<nombre>OTRA</nombre><capital><reg_capital><nombre>X</nombre></reg_capital></capital>");
        // The hook observes the failed load: no change may be reported and the loading flag must
        // not be left on.
        Registro r(&m);
        try {
            SolicitudAFormulario(Documento(previo + cuerpo, version), m, &r, cat.get());
            QFAIL("se esperaba un error");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(e.mensaje().contains(mensaje), qPrintable(e.mensaje()));
        }
        // The byte snapshot must match exactly, so values read before the fault never reach the
        // model.
        QVERIFY(m.FotoValores() == antes);
        QVERIFY(r.cambiados.isEmpty());
        // cargando is false either because loading was switched off again or because it was never
        // switched on.
        QVERIFY(!r.cargando);
    }

    // Loads a company name, a yes to aca, a memo text and ley53 N under version 01_05_2019.
    void ganchoDeCarga()
    {
        FormModel m;
        Registro r(&m);
        SolicitudAFormulario(
            Documento(QStringLiteral("<nombre>ACME</nombre><aca>S</aca><indicual>x</indicual><ley53>N</ley53>"),
                      QStringLiteral("01_05_2019")),
            m, &r, cat.get());
        // The hook sequence must be exactly loading on, one adjustment with the stored version,
        // loading off.
        QCOMPARE(
            r.llamadas,
            (QStringList{QStringLiteral("cargando"), QStringLiteral("ajustar 01_05_2019"), QStringLiteral("cargado")}));
        // No change notification arrives outside the loading window.
        QVERIFY(!r.fueraDeCarga);
        // The name is already in the model when AjustarTrasCarga runs, so the adjustment sees
        // loaded values.
        QCOMPARE(r.vistoAlAjustar, QStringLiteral("ACME"));
        // Only real changes, in the read order (Cley53 was already unchecked).
        QVERIFY(r.cambiados.indexOf(QStringLiteral("Enombre")) < r.cambiados.indexOf(QStringLiteral("Csoli4")));
        // Changes are reported in read order: the name, then the question box, then the memo.
        QVERIFY(r.cambiados.indexOf(QStringLiteral("Csoli4")) < r.cambiados.indexOf(QStringLiteral("Mindicual")));
        // Cley53 was already unchecked, so loading N is not a change and is not reported;
        // Epoblacion, absent from the document, is not reported either.
        QVERIFY(!r.cambiados.contains(QStringLiteral("Cley53")));
        QVERIFY(!r.cambiados.contains(QStringLiteral("Epoblacion")));
    }
};

// Runs the test without creating a GUI application object.
QTEST_GUILESS_MAIN(TestMapeo)
#include "test_mapeo.moc"
