// The typed view of the application document: element names, written order, scalar and
// collection behaviour.
#include "ApoyoPruebas.h"
#include "common/Error.h"
#include "document/UXMLsolicitud.h"

#include <QtTest>
#include <functional>
#include <type_traits>

namespace {

// Scalars of soli in written order, each with its own accessors: a misspelt element fails to
// compile (missing accessor) or fails the XML comparison below.
struct Escalar {
    const char *nombre;
    QString (TXMLSoliType::*get)() const;
    void (TXMLSoliType::*set)(const QString &);
};
// Stringizes the name and pastes it onto Get_ and Set_, so each entry ties an element name to
// accessors of exactly the same spelling. A typo in either the table or the class then breaks the
// build.
#define E(n)                                                                                                           \
    {                                                                                                                  \
#n, &TXMLSoliType::Get_##n, &TXMLSoliType::Set_##n                                                             \
    }
// ab is the integer scalar: it has its own test and is listed here by name only.
#define AB                                                                                                             \
    {                                                                                                                  \
        "ab", nullptr, nullptr                                                                                         \
    }
// The order here is compared with TXMLSoliType::NombresEscalares(), and nombresEnOrdenEscrito
// expects 82 entries, so adding or moving an element means editing this table in the same place.
const Escalar kEscalares[] = {E(codsoli),
                              E(codtipo),
                              AB,
                              E(nombre),
                              E(domicilio),
                              E(cp),
                              E(poblacion),
                              E(telf),
                              E(movil),
                              E(fax),
                              E(correoe),
                              E(nif),
                              E(ncomercial),
                              E(inicio),
                              E(via),
                              E(pais),
                              E(registro),
                              E(regpob),
                              E(tomo),
                              E(sec),
                              E(libro),
                              E(hoja),
                              E(folio),
                              E(inscripcion),
                              E(csocial),
                              E(reservas),
                              E(prvez),
                              E(jsca),
                              E(age),
                              E(aca),
                              E(indicual),
                              E(provincia),
                              E(repnom),
                              E(repnif),
                              E(repcal),
                              E(clasif),
                              E(firma),
                              E(lugar),
                              E(fecha),
                              E(dni),
                              E(cescritura),
                              E(art20),
                              E(fart20),
                              E(ley53),
                              E(crecip),
                              E(represen),
                              E(apoder),
                              E(canuales),
                              E(canuales2),
                              E(cseguro),
                              E(certif),
                              E(faeat),
                              E(fss),
                              E(fconshda),
                              E(fccaa),
                              E(autorizajunta),
                              E(autorizajunta1),
                              E(autorizajunta2),
                              E(autorizajunta3),
                              E(cuan1),
                              E(cuan2),
                              E(is1),
                              E(ip1),
                              E(ip2),
                              E(ip3),
                              E(rnominal),
                              E(buenaej),
                              E(dnis),
                              E(opter),
                              E(declar),
                              E(autoriz),
                              E(cert2),
                              E(otrosdoc),
                              E(rindustrial),
                              E(hojas),
                              E(ahojas),
                              E(mhojas),
                              E(objsocial),
                              E(origen),
                              E(codorg),
                              E(importecobertura),
                              E(obs)};
// Schema-only scalars are kept apart because they are checked against NombresEsquema() and get
// negative indices in escalar_data.
const Escalar kEsquema[] = {E(remision), E(bastanteo), E(is2), E(clasi2), E(certclasi)};
#undef E
#undef AB

// Sections of soli in written order, each with the class its getter answers.
struct Seccion {
    // Used as the QtTest row name and as the element name expected in the written XML.
    const char *nombre;
    std::function<QString(TXMLSoliType &)> obtener; // fetches it, answers the class's row tag
};
// Answers the static T::Fila::Etiqueta() when the class has one, and an empty string otherwise.
// This is why orgadmon and personal expect "" in seccion_data.
template <class T>
QString EtiquetaFila()
{
    // The requires expression only tests whether the call is well-formed, so a class without Fila,
    // or whose Fila lacks Etiqueta, still compiles and takes the else branch.
    if constexpr (requires { T::Fila::Etiqueta(); })
        return T::Fila::Etiqueta();
    else
        return {};
}
// The static_assert uses decltype, which is unevaluated, so Get_##n is never called at run time.
// The lambda only proves at compile time that the getter returns exactly Clase, then answers that
// class's row tag without creating any element.
#define S(n, Clase)                                                                                                    \
    Seccion                                                                                                            \
    {                                                                                                                  \
#n, [](TXMLSoliType &s) {                                                           \
                static_assert(std::is_same_v<decltype(s.Get_##n()), Clase>);                    \
                return EtiquetaFila<Clase>();                                                   \
            }                                  \
    }
// Must stay in the order of NombresSecciones(), because nombresEnOrdenEscrito compares the lists
// and CrearSecciones writes this same sequence. The filas array in seccion_data is indexed in
// parallel with this table.
const Seccion kSecciones[] = {
    S(lsubgrupo, TXMLLsubgrupoType), S(capital, TXMLCapitalType),         S(iae, TXMLIaeType),
    S(ctacotiza, TXMLCtacotizaType), S(escritura, TXMLEscrituraType),     S(administra, TXMLAdministraType),
    S(orgadmon, TXMLOrgadmonType),   S(apoderado, TXMLApoderadoType),     S(direccion, TXMLDireccionType),
    S(finanzas, TXMLFinanzasType),   S(finanzasb, TXMLFinanzasbType),     S(ptecnico, TXMLPtecnicoType),
    S(padmin, TXMLPadminType),       S(personal, TXMLPersonalType),       S(personal_anexo, TXMLPersonal_anexoType),
    S(astecni, TXMLAstecniType),     S(maquinaria, TXMLMaquinariaType),   S(maquinaria_anexo, TXMLMaquinaria_anexoType),
    S(malquiler, TXMLMalquilerType), S(experiencia, TXMLExperienciaType), S(experiencia_B, TXMLExperiencia_BType),
    S(obras, TXMLObrasType)};
#undef S

// Splits on single spaces and drops empty parts, so an empty string gives an empty list; that is
// how a blank esquema column means no schema-only children.
QStringList Lista(const char *texto) { return QString::fromLatin1(texto).split(u' ', Qt::SkipEmptyParts); }

// A row class: its tag, children and schema-only children, and the XML of one new row of it.
struct InfoFila {
    // Tag name of the row class.
    QString etiqueta;
    // Ordered child names and schema-only child names, compared as ordered lists.
    QStringList campos, esquema;
    // XML of the freshly added row, expected to be an empty element.
    QString xmlNuevaFila;
};
// Needs Col::Fila to expose static Etiqueta, Campos and CamposEsquema. It takes the collection
// handle by value, yet Add still writes into the shared document tree: other tests show that
// separate handles on one element see the same rows.
template <class Col>
InfoFila Info(Col coleccion)
{
    // Adding the row is a side effect the filas test relies on, because it later looks for the
    // section in the root's XML.
    auto fila = coleccion.Add();
    return {Col::Fila::Etiqueta(), Col::Fila::Campos(), Col::Fila::CamposEsquema(), fila.XML()};
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows that the slot of
// the same name reads with QFETCH.
class PruebaModelo : public QObject {
    Q_OBJECT
private slots:
    void nuevaSolicitudSoloRaiz()
    {
        // A new document holds only the empty root element until something is fetched.
        TXMLSolicitudType doc = NuevaSolicitud();
        QCOMPARE(doc.XMLRaiz(), QStringLiteral("<solicitud/>"));
        // version and soli are created on first fetch, at the end of the root.
        doc.Get_soli();
        doc.Get_version();
        QCOMPARE(doc.XMLRaiz(), QStringLiteral("<solicitud><soli/><version/></solicitud>"));
    }

    // Each row carries an index. Entries with no getter (ab) are skipped, and schema entries are
    // encoded as -1 - i, so kEsquema[0] becomes -1 and kEsquema[4] becomes -5, never clashing with
    // a table index.
    void escalar_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kEscalares)); ++i)
            if (kEscalares[i].get)
                QTest::newRow(kEscalares[i].nombre) << i;
        for (int i = 0; i < int(std::size(kEsquema)); ++i)
            QTest::newRow(kEsquema[i].nombre) << -1 - i;
    }
    void escalar()
    {
        QFETCH(int, indice);
        // Reverses the encoding: -1 maps to kEsquema[0] and -5 to kEsquema[4].
        const Escalar &e = indice >= 0 ? kEscalares[indice] : kEsquema[-1 - indice];
        // The document is a temporary; the test relies on the soli handle staying usable after it
        // is gone.
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        // An absent element reads as a null QString.
        QCOMPARE((soli.*e.get)(), QString());
        QCOMPARE(soli.XML(), QStringLiteral("<soli/>")); // reading creates nothing
        (soli.*e.set)(QStringLiteral("v1"));
        const QString n = QString::fromLatin1(e.nombre);
        // Setting creates the child under soli with the element name taken from the table, so a
        // misspelt name fails here.
        QCOMPARE(soli.XML(), QStringLiteral("<soli><%1>v1</%1></soli>").arg(n));
        QCOMPARE((soli.*e.get)(), QStringLiteral("v1"));
        // The generic by-name read must agree with the typed getter.
        QCOMPARE(soli.TextoDe(n), QStringLiteral("v1"));
    }

    void nombresEnOrdenEscrito()
    {
        QStringList escalares, esquema, secciones;
        for (const auto &e : kEscalares)
            escalares << QString::fromLatin1(e.nombre);
        for (const auto &e : kEsquema)
            esquema << QString::fromLatin1(e.nombre);
        for (const auto &s : kSecciones)
            secciones << QString::fromLatin1(s.nombre);
        // Pinning the counts catches an entry dropped from both a table and the class at once,
        // which the list comparisons alone would miss.
        QCOMPARE(escalares.size(), 82);
        QCOMPARE(secciones.size(), 22);
        // QStringList comparison is order-sensitive, so this checks written order, not just
        // membership.
        QCOMPARE(TXMLSoliType::NombresEscalares(), escalares);
        QCOMPARE(TXMLSoliType::NombresEsquema(), esquema);
        QCOMPARE(TXMLSoliType::NombresSecciones(), secciones);

        // CrearSecciones writes all 22 in that order, each an empty element.
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        // On a soli with no children this writes every section as an empty element.
        soli.CrearSecciones();
        QString esperado;
        for (const QString &s : secciones)
            esperado += QStringLiteral("<%1/>").arg(s);
        QCOMPARE(soli.XML(), QStringLiteral("<soli>%1</soli>").arg(esperado));
        // A second call keeps what is there.
        soli.Get_capital().Add();
        soli.CrearSecciones();
        // Exactly one capital element means the existing section was kept and not duplicated.
        QCOMPARE(soli.XML().count(QStringLiteral("<capital")), 1);
        QVERIFY(soli.XML().contains(QStringLiteral("<capital><reg_capital/></capital>")));
    }

    // The filas array is matched to kSecciones by position, so it must keep the same length and
    // order. An empty entry marks a class with no row tag.
    void seccion_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("fila");
        const char *filas[] = {"reg_lsubgrupo",
                               "reg_capital",
                               "reg_iae",
                               "reg_ctacotiza",
                               "reg_escritura",
                               "reg_administra",
                               "",
                               "reg_apoderado",
                               "reg_direccion",
                               "reg_finanzas",
                               "reg_finanzasb",
                               "reg_ptecnico",
                               "reg_padmin",
                               "",
                               "reg_personal_anexo",
                               "reg_astecni",
                               "reg_maquinaria",
                               "reg_maquinaria_anexo",
                               "reg_malquiler",
                               "reg_experiencia",
                               "reg_experiencia_B",
                               "reg_obras"};
        for (int i = 0; i < int(std::size(kSecciones)); ++i)
            QTest::newRow(kSecciones[i].nombre) << i << QString::fromLatin1(filas[i]);
    }
    // Only calls the lambda built by S; the class check already happened at compile time, and the
    // run-time part compares the row tag.
    void seccion()
    {
        QFETCH(int, indice);
        QFETCH(QString, fila);
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        QCOMPARE(kSecciones[indice].obtener(soli), fila);
    }

    // A path like "malquiler/lmalquiler" names a nested collection reached through a new row of
    // the parent. personal and version describe an element itself rather than a collection row, so
    // their tag equals their own name.
    void filas_data()
    {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("esquema");
        const struct {
            const char *seccion, *etiqueta, *campos, *esquema;
        } kFilas[] = {
            {"lsubgrupo", "reg_lsubgrupo", "tipo codgrupo codsubgr", ""},
            {"capital", "reg_capital", "nombre nif porcentaje", ""},
            {"iae", "reg_iae", "codiae epigrafe fecha descripcion", ""},
            {"ctacotiza", "reg_ctacotiza", "codcotiza numcta del al", ""},
            {"escritura", "reg_escritura", "codescri deescri feescri", ""},
            {"administra", "reg_administra", "codadmin apellidos nombre cargo nif", ""},
            {"orgadmon", "reg_orgadmon", "codorg deorg", ""},
            {"apoderado", "reg_apoderado", "codapo apellidos nombre nif fescrit", "cargo"},
            {"direccion", "reg_direccion", "coddire apellidos nombre cargo nif", ""},
            {"finanzas", "reg_finanzas",
             "ano coddivisa capsus primemi resre res reejer pergan divacuen accprop "
             "otrosinstrumentos fondospropios ajustescambio subvenciones",
             ""},
            {"finanzasb", "reg_finanzasb", "ano coddivisa ingresos obrassub", "contratos"},
            {"ptecnico", "reg_ptecnico", "codptec trabaj grupo exper", ""},
            {"padmin", "reg_padmin", "codadm categoria empleados grupocotizacion", "ano"},
            {"personal", "personal", "encargados obreros total notecnicos", ""},
            {"personal_anexo", "reg_personal_anexo",
             "tipo ipf naf apellidos nombre gc o ocupacion codigoocupacion experiencia titulacion", ""},
            {"astecni", "reg_astecni", "denomina especializa fecha contrato", "codastec"},
            {"maquinaria", "reg_maquinaria", "codmaq codstmaq codtimaq modelo unidades adquisicion actual coddivisa",
             "potencia capacidad rdto"},
            {"maquinaria_anexo", "reg_maquinaria_anexo",
             "id grupo subgrupo unidades modalidad descripcion fabricacion adquisicion precio valor", ""},
            {"malquiler", "reg_malquiler", "codmalq ano alquiler coddivisa", ""},
            {"malquiler/lmalquiler", "reg_lmalquiler", "codlmalq empresa importe coddivisa tipo unidades", ""},
            {"experiencia", "reg_experiencia",
             "codexp tipo codgrupo codsubgr obras entidad importe coddivisa cert imp_trabajos "
             "dur_trabajos imp_anual",
             ""},
            {"experiencia/lexperiencia", "reg_lexperiencia", "codlexp ano importe coddivisa", ""},
            {"experiencia_B", "reg_experiencia_B", "codgrupo codsubgr max_anual", ""},
            {"experiencia_B/lexperiencia_B", "reg_lexperiencia_B", "ano importe cert_implicados max_ponderado", ""},
            {"obras", "reg_obras", "ano admon particular total addivisa padivisa todivisa", ""},
            {"version", "version", "versionform versionproy", ""},
        };
        // The section path doubles as the row name, so each entry must be unique.
        for (const auto &f : kFilas)
            QTest::newRow(f.seccion) << QString::fromLatin1(f.seccion) << QString::fromLatin1(f.etiqueta)
                                     << Lista(f.campos) << Lista(f.esquema);
    }
    // Only the lambda chosen by the row is run, so only that section, and for nested paths its
    // parent row, is created in the document.
    void filas()
    {
        QFETCH(QString, seccion);
        QFETCH(QString, etiqueta);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, esquema);
        TXMLSolicitudType doc = NuevaSolicitud();
        TXMLSoliType soli = doc.Get_soli();
        // The lambdas capture soli and doc by reference; they are only valid while this function
        // runs.
        const QHash<QString, std::function<InfoFila()>> kInfo{
            {"lsubgrupo", [&] { return Info(soli.Get_lsubgrupo()); }},
            {"capital", [&] { return Info(soli.Get_capital()); }},
            {"iae", [&] { return Info(soli.Get_iae()); }},
            {"ctacotiza", [&] { return Info(soli.Get_ctacotiza()); }},
            {"escritura", [&] { return Info(soli.Get_escritura()); }},
            {"administra", [&] { return Info(soli.Get_administra()); }},
            {"orgadmon",
             [&] {
                 // orgadmon holds a single optional row reached through Get_reg_orgadmon rather
                 // than an Add on a collection, so the row object is described directly.
                 auto r = soli.Get_orgadmon().Get_reg_orgadmon();
                 return InfoFila{r.Etiqueta(), r.Campos(), r.CamposEsquema(), r.XML()};
             }},
            {"apoderado", [&] { return Info(soli.Get_apoderado()); }},
            {"direccion", [&] { return Info(soli.Get_direccion()); }},
            {"finanzas", [&] { return Info(soli.Get_finanzas()); }},
            {"finanzasb", [&] { return Info(soli.Get_finanzasb()); }},
            {"ptecnico", [&] { return Info(soli.Get_ptecnico()); }},
            {"padmin", [&] { return Info(soli.Get_padmin()); }},
            {"personal",
             [&] {
                 // personal has no row class; the element itself carries the fields, so its own
                 // tag, fields and XML are reported.
                 auto p = soli.Get_personal();
                 return InfoFila{p.Etiqueta(), p.Campos(), p.CamposEsquema(), p.XML()};
             }},
            {"personal_anexo", [&] { return Info(soli.Get_personal_anexo()); }},
            {"astecni", [&] { return Info(soli.Get_astecni()); }},
            {"maquinaria", [&] { return Info(soli.Get_maquinaria()); }},
            {"maquinaria_anexo", [&] { return Info(soli.Get_maquinaria_anexo()); }},
            {"malquiler", [&] { return Info(soli.Get_malquiler()); }},
            {"malquiler/lmalquiler", [&] { return Info(soli.Get_malquiler().Add().Get_lmalquiler()); }},
            {"experiencia", [&] { return Info(soli.Get_experiencia()); }},
            {"experiencia/lexperiencia", [&] { return Info(soli.Get_experiencia().Add().Get_lexperiencia()); }},
            {"experiencia_B", [&] { return Info(soli.Get_experiencia_B()); }},
            {"experiencia_B/lexperiencia_B", [&] { return Info(soli.Get_experiencia_B().Add().Get_lexperiencia_B()); }},
            {"obras", [&] { return Info(soli.Get_obras()); }},
            {"version",
             [&] {
                 // version hangs from the document root, not from soli.
                 auto v = doc.Get_version();
                 return InfoFila{v.Etiqueta(), v.Campos(), v.CamposEsquema(), v.XML()};
             }},
        };
        // Guards against a row in filas_data with no matching lambda, which would otherwise call
        // an empty std::function.
        QVERIFY(kInfo.contains(seccion));
        const InfoFila info = kInfo[seccion]();
        QCOMPARE(info.etiqueta, etiqueta);
        QCOMPARE(info.campos, campos);
        QCOMPARE(info.esquema, esquema);
        // The two entries that describe an element rather than a collection row are left out of
        // the empty-row check.
        if (seccion != u"personal" && seccion != u"version")
            QCOMPARE(info.xmlNuevaFila, QStringLiteral("<%1/>").arg(etiqueta));
        // The path of sections down to the new row, as written.
        const QStringList camino = seccion.split(u'/');
        // The pattern requires the section, or for a nested path its first segment, to be the
        // first child of soli, written either empty or open. For example, "malquiler/lmalquiler"
        // gives "<soli><malquiler/?>", which matches "<soli><malquiler>". version is outside soli
        // and is skipped.
        if (seccion != u"version")
            QVERIFY2(doc.XMLRaiz().contains(QRegularExpression(QStringLiteral("<soli><%1/?>").arg(camino[0]))),
                     qPrintable(doc.XMLRaiz()));
    }

    void accesoresConNombreDeFila()
    {
        // A few named row accessors, including the capital B and the one-letter element.
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        // The same row handle is reused below to read back through a fresh accessor.
        auto b = soli.Get_experiencia_B().Add();
        b.Set_max_anual(QStringLiteral("7"));
        b.Get_lexperiencia_B().Add().Set_cert_implicados(QStringLiteral("2"));
        soli.Get_personal_anexo().Add().Set_o(QStringLiteral("x"));
        // Setting through Get_reg_orgadmon creates both the orgadmon element and its single row.
        soli.Get_orgadmon().Get_reg_orgadmon().Set_deorg(QStringLiteral("Junta"));
        // Sections appear in the order they were first created, not in the order of kSecciones.
        QCOMPARE(soli.XML(),
                 QStringLiteral("<soli><experiencia_B><reg_experiencia_B><max_anual>7</max_anual>"
                                "<lexperiencia_B><reg_lexperiencia_B><cert_implicados>2"
                                "</cert_implicados></reg_lexperiencia_B></lexperiencia_B>"
                                "</reg_experiencia_B></experiencia_B><personal_anexo>"
                                "<reg_personal_anexo><o>x</o></reg_personal_anexo>"
                                "</personal_anexo><orgadmon><reg_orgadmon><deorg>Junta</deorg>"
                                "</reg_orgadmon></orgadmon></soli>"));
        // Indexing the nested collection with operator[] must find the row written through the
        // earlier handle.
        QCOMPARE(b.Get_lexperiencia_B()[0].Get_cert_implicados(), QStringLiteral("2"));
    }

    // Element order inside soli comes from the first setting, not from the order of kEscalares.
    void ordenDeCreacionYReemplazo()
    {
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        soli.Set_obs(QStringLiteral("b"));
        soli.Set_nombre(QStringLiteral("a"));
        // Setting a null string still writes the element, as an empty one, unlike reading, which
        // writes nothing.
        soli.Set_codsoli(QString());
        // The order of first setting decides; a second setting replaces in place.
        QCOMPARE(soli.XML(), QStringLiteral("<soli><obs>b</obs><nombre>a</nombre><codsoli/></soli>"));
        soli.Set_obs(QStringLiteral("B2"));
        // Emptying an existing element keeps its position instead of removing it.
        soli.Set_nombre(QString());
        QCOMPARE(soli.XML(), QStringLiteral("<soli><obs>B2</obs><nombre/><codsoli/></soli>"));
        soli.Set_codsoli(QStringLiteral("x"));
        QCOMPARE(soli.XML(), QStringLiteral("<soli><obs>B2</obs><nombre/><codsoli>x</codsoli></soli>"));
    }

    // Setting normalises CRLF and lone CR to LF. In "a\r\r\nb" the lone CR becomes one LF and the
    // CRLF another, giving "a\n\nb".
    void saltosDeLinea_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("LF") << "a\nb"
                            << "a\nb";
        QTest::newRow("CRLF") << "a\r\nb\r\nc"
                              << "a\nb\nc";
        QTest::newRow("CR") << "a\rb"
                            << "a\nb";
        QTest::newRow("CRCRLF") << "a\r\r\nb"
                                << "a\n\nb";
        QTest::newRow("solo saltos") << "\r\n\r\n"
                                     << "\n\n";
    }
    void saltosDeLinea()
    {
        QFETCH(QString, valor);
        QFETCH(QString, guardado);
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        soli.Set_obs(valor);
        // The getter returns the normalised text, so what was set and what is read back can
        // differ.
        QCOMPARE(soli.Get_obs(), guardado);
    }

    // The rows spell out what counts as an integer ab: an optional sign and leading zeros are
    // accepted. Empty text, letters, decimals, surrounding blanks, a bare sign and a value beyond
    // the int range are rejected.
    void ab_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<int>("valor");
        QTest::newRow("0") << "0" << true << 0;
        QTest::newRow("1") << "1" << true << 1;
        QTest::newRow("+1") << "+1" << true << 1;
        QTest::newRow("-2") << "-2" << true << -2;
        QTest::newRow("007") << "007" << true << 7;
        QTest::newRow("vacio") << "" << false << 0;
        QTest::newRow("letra") << "S" << false << 0;
        QTest::newRow("decimal") << "1.0" << false << 0;
        QTest::newRow("blanco delante") << " 1" << false << 0;
        QTest::newRow("blanco detras") << "1 " << false << 0;
        QTest::newRow("solo signo") << "-" << false << 0;
        // Eleven digits exceed the largest 32-bit int, so this must be refused rather than
        // wrapped.
        QTest::newRow("desborda") << "99999999999" << false << 0;
    }
    void ab()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(int, valor);
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        // Writes raw text by name, bypassing Set_ab, so invalid text can reach the element.
        soli.FijarTextoDe(QStringLiteral("ab"), texto);
        // Es_ab_valido must agree with whether Get_ab succeeds or throws.
        QCOMPARE(soli.Es_ab_valido(), valido);
        if (valido) {
            QCOMPARE(soli.Get_ab(), valor);
            return;
        }
        try {
            soli.Get_ab();
            QFAIL("un ab no entero debía rechazarse");
        } catch (const ErrorVelmoran &e) {
            // The error message must name the element between «», which is how the fault is
            // reported.
            QVERIFY2(e.mensaje().contains(QStringLiteral("«ab»")), qPrintable(e.mensaje()));
        }
    }
    void abAusenteYSetAb()
    {
        TXMLSoliType soli = NuevaSolicitud().Get_soli();
        // An absent ab is treated as invalid, and Get_ab throws instead of answering 0.
        QVERIFY(!soli.Es_ab_valido());
        QVERIFY_THROWS_EXCEPTION(ErrorVelmoran, soli.Get_ab());
        soli.Set_ab(1);
        // Set_ab writes the integer as decimal text in a new ab element.
        QCOMPARE(soli.XML(), QStringLiteral("<soli><ab>1</ab></soli>"));
        QCOMPARE(soli.Get_ab(), 1);
    }

    // Collection operations on rows "A", "B", "C" (their deescri), with a foreign child
    // between A and B that must never count as a row.
    void coleccion_data()
    {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("filas"); // deescri of the rows after it, "+" = new row
        QTest::addColumn<QString>("respuesta"); // what it answered, when it answers
        // With no operation, the three rows stay as set up.
        QTest::newRow("nada") << ""
                              << "A B C"
                              << "";
        QTest::newRow("Delete 0") << "Delete 0"
                                  << "B C"
                                  << "";
        QTest::newRow("Delete 1") << "Delete 1"
                                  << "A C"
                                  << "";
        QTest::newRow("Delete 2") << "Delete 2"
                                  << "A B"
                                  << "";
        // Insert at an index puts the new row before the row at that index, so Insert 3 (equal to
        // Count) appends, just as Add does.
        QTest::newRow("Insert 0") << "Insert 0"
                                  << "+ A B C"
                                  << "";
        QTest::newRow("Insert 1") << "Insert 1"
                                  << "A + B C"
                                  << "";
        QTest::newRow("Insert 3") << "Insert 3"
                                  << "A B C +"
                                  << "";
        QTest::newRow("Add") << "Add"
                             << "A B C +"
                             << "";
        // Remove answers the index the row had, here 1 for B.
        QTest::newRow("Remove B") << "Remove 1"
                                  << "A C"
                                  << "1";
        // Removing a row of another document answers -1 and removes nothing.
        QTest::newRow("Remove ajena") << "RemoveAjena"
                                      << "A B C"
                                      << "-1";
        QTest::newRow("Clear") << "Clear"
                               << ""
                               << "";
        // Any index outside 0..Count-1 for Item and Delete, and outside 0..Count for Insert, must
        // throw.
        QTest::newRow("Item -1") << "Item -1"
                                 << "error"
                                 << "";
        QTest::newRow("Item 3") << "Item 3"
                                << "error"
                                << "";
        QTest::newRow("Delete 3") << "Delete 3"
                                  << "error"
                                  << "";
        QTest::newRow("Delete -1") << "Delete -1"
                                   << "error"
                                   << "";
        QTest::newRow("Insert 4") << "Insert 4"
                                  << "error"
                                  << "";
        QTest::newRow("Insert -1") << "Insert -1"
                                   << "error"
                                   << "";
    }
    void coleccion()
    {
        QFETCH(QString, operacion);
        QFETCH(QString, filas);
        QFETCH(QString, respuesta);
        TXMLSolicitudType doc = NuevaSolicitud();
        // The collection is built from a fresh document kept in doc so the tree stays in scope
        // during the test.
        TXMLEscrituraType col = doc.Get_soli().Get_escritura();
        col.Add().Set_deescri(QStringLiteral("A"));
        // A non-row child placed between rows A and B checks that row indexing skips it.
        col.FijarTextoDe(QStringLiteral("ajeno"), QStringLiteral("x"));
        col.Add().Set_deescri(QStringLiteral("B"));
        col.Add().Set_deescri(QStringLiteral("C"));
        // A second, unrelated document whose single row B must not be removable through col.
        TXMLEscrituraType otra = NuevaSolicitud().Get_soli().Get_escritura();
        otra.Add().Set_deescri(QStringLiteral("B"));

        // Operations without an argument leave n at 0; toInt parses "-1" as -1 for the negative
        // cases.
        const QStringList op = operacion.split(u' ');
        const int n = op.size() > 1 ? op[1].toInt() : 0;
        QString respondido;
        try {
            // On failure a QCOMPARE inside this chain returns from the test function, so an
            // unexpected Insert or Add XML ends the case there.
            if (op[0] == u"Delete")
                col.Delete(n);
            else if (op[0] == u"Insert")
                QCOMPARE(col.Insert(n).XML(), QStringLiteral("<reg_escritura/>"));
            else if (op[0] == u"Add")
                QCOMPARE(col.Add().XML(), QStringLiteral("<reg_escritura/>"));
            else if (op[0] == u"Remove")
                respondido = QString::number(col.Remove(col.Item(n)));
            else if (op[0] == u"RemoveAjena")
                respondido = QString::number(col.Remove(otra.Item(0)));
            else if (op[0] == u"Clear")
                col.Clear();
            else if (op[0] == u"Item")
                col.Item(n);
            // Reached only when the operation did not throw, so a row that expects an error fails
            // here.
            if (filas == u"error")
                QFAIL("la operación debía fallar");
        } catch (const ErrorVelmoran &e) {
            QVERIFY2(filas == u"error", qPrintable(e.mensaje()));
            QVERIFY2(e.mensaje().contains(QStringLiteral("«escritura»")), qPrintable(e.mensaje()));
            // The expectation is reset to the initial rows, so the checks below prove that a
            // refused operation left the collection unchanged.
            filas = QStringLiteral("A B C"); // a refused operation changes nothing
        }
        QCOMPARE(respondido, respuesta);
        QStringList vistas;
        for (int i = 0; i < col.Count(); ++i) {
            const QString d = col[i].Get_deescri();
            // New rows have no deescri and are shown as "+", matching the notation of the data
            // rows.
            vistas << (d.isEmpty() ? QStringLiteral("+") : d);
        }
        QCOMPARE(vistas.join(u' '), filas);
        // Filas() must list exactly the rows that Count reports, without the foreign child.
        QCOMPARE(int(col.Filas().size()), col.Count());
        // The foreign child stays and is never a row.
        QCOMPARE(col.TextoDe(u"ajeno"), QStringLiteral("x"));
        // Operations on col never touch the other document's collection.
        QCOMPARE(otra.Count(), 1);
    }

    void filaQuitadaSigueUtilizable()
    {
        TXMLSolicitudType doc = NuevaSolicitud();
        TXMLCapitalType capital = doc.Get_soli().Get_capital();
        TXMLReg_capitalType fila = capital.Add();
        fila.Set_nombre(QStringLiteral("Ana"));
        // Deleting the row detaches it from capital but keeps the handle.
        capital.Delete(0);
        doc.Get_soli().LimpiarHijos();
        // Replacing doc drops the last handle on the old tree; the detached row must still be
        // usable afterwards.
        doc = NuevaSolicitud(); // the old tree goes away; the detached row lives on
        fila.Set_nif(QStringLiteral("1"));
        QCOMPARE(fila.XML(), QStringLiteral("<reg_capital><nombre>Ana</nombre><nif>1</nif></reg_capital>"));
        // The capital handle still answers 0 rows after its document has been replaced.
        QCOMPARE(capital.Count(), 0);
    }

    void indiceDeFilasSigueLosCambios()
    {
        // Count/Item stay right when rows are added, inserted and removed between reads.
        TXMLSolicitudType doc = NuevaSolicitud();
        // Trace: rows 2000 to 2004 are added; Insert(2) gives 2000 2001 x 2002 2003 2004, so 2004
        // moves to index 5.
        TXMLObrasType obras = doc.Get_soli().Get_obras();
        for (int i = 0; i < 5; ++i)
            obras.Add().Set_ano(QString::number(2000 + i));
        QCOMPARE(obras[4].Get_ano(), QStringLiteral("2004"));
        obras.Insert(2).Set_ano(QStringLiteral("x"));
        QCOMPARE(obras[2].Get_ano(), QStringLiteral("x"));
        QCOMPARE(obras[5].Get_ano(), QStringLiteral("2004"));
        // A non-row child placed after the rows; the row added next comes after it, yet still
        // counts as index 6 of 7.
        obras.FijarTextoDe(QStringLiteral("otro"), QString()); // a non-row child at the end
        obras.Add().Set_ano(QStringLiteral("y"));
        QCOMPARE(obras.Count(), 7);
        QCOMPARE(obras[6].Get_ano(), QStringLiteral("y"));
        // Deleting index 0 removes 2000, leaving 2001 first and 6 rows.
        obras.Delete(0);
        QCOMPARE(obras[0].Get_ano(), QStringLiteral("2001"));
        QCOMPARE(obras.Count(), 6);
        // Another handle on the same element sees the same rows.
        TXMLObrasType otra = doc.Get_soli().Get_obras();
        QCOMPARE(otra.Count(), 6);
        // Clearing through the second handle empties the rows seen by the first one, but leaves
        // the non-row child in place.
        otra.Clear();
        QCOMPARE(obras.Count(), 0);
        QCOMPARE(obras.XML(), QStringLiteral("<obras><otro/></obras>"));
    }

    void orgadmonOpcional()
    {
        TXMLSolicitudType doc = NuevaSolicitud();
        TXMLOrgadmonType org = doc.Get_soli().Get_orgadmon();
        // Tiene checks for the child without creating it, as the unchanged XML on the next line
        // shows.
        QVERIFY(!org.Tiene(u"reg_orgadmon"));
        QCOMPARE(org.XML(), QStringLiteral("<orgadmon/>"));
        org.Get_reg_orgadmon().Set_deorg(QStringLiteral("Otro"));
        QVERIFY(org.Tiene(u"reg_orgadmon"));
        // A second Get_reg_orgadmon reuses the existing row instead of adding one, so the second
        // value replaces the first.
        org.Get_reg_orgadmon().Set_deorg(QStringLiteral("Otro2")); // still one row
        QCOMPARE(org.XML(), QStringLiteral("<orgadmon><reg_orgadmon><deorg>Otro2</deorg></reg_orgadmon></orgadmon>"));
    }
};

// Runs the test class with a non-GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(PruebaModelo)
#include "test_modelo.moc"
