/*
 * Writes one complete, fixed application into a FormModel through its setters, choosing the works
 * or services variant with the obras flag. The local helpers T (text), K (check mark) and Tabla
 * (table) all turn Latin-1 field names into QStrings before calling the model. Tabla sets a
 * table's row count and then writes each cell by column and row. Two values decide later blocks:
 * the list of requested groups, whose first three entries also seed the experience tables, and
 * primera, which leaves the early years of the yearly blocks empty for services.
 */
#pragma once
// A realistic application typed into the form model: every page and table filled, as a works
// ("O") or services ("S") application, with valid identifiers. The fixtures obras.pol and
// servicios.pol beside this file are what the program writes from it, obras-cif-erroneo.pol the
// works one with a CIF whose control character is wrong (tests/formulario/test_mapeo.cpp
// regenerates them with VELMORAN_REGENERAR=1).
#include "formulario/FormModel.h"

#include <QString>
#include <QStringList>

namespace relleno {

inline void Texto(FormModel &m, const QString &campo, const QString &valor) { m.EstablecerTexto(campo, valor); }
// Sets the row count to the number of rows given, then writes every cell by (column, row). A row
// shorter than the others writes only its own columns, so its trailing cells are not set here.
inline void Tabla(FormModel &m, const QString &tabla, const QList<QStringList> &filas)
{
    m.EstablecerFilas(tabla, static_cast<int>(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            m.EstablecerCelda(tabla, c, f, filas[f][c]);
}

inline void RellenarModelo(FormModel &m, bool obras)
{
    // T and K accept C string literals so the calls below stay short. N joins a prefix and a
    // decimal number, so N("Efinf", 2) gives "Efinf2"; most numbered fields and grids below are
    // named this way.
    const auto T = [&](const char *campo, const QString &valor) { Texto(m, QString::fromLatin1(campo), valor); };
    const auto K = [&](const char *campo, bool valor) { m.EstablecerMarcado(QString::fromLatin1(campo), valor); };
    const auto N = [](const char *p, int n) { return QString::fromLatin1(p) + QString::number(n); };

    // The application type is "O" for works and "S" for services, and later branches follow the
    // same flag.
    T("Etiposol", obras ? QStringLiteral("O") : QStringLiteral("S"));
    m.EstablecerIndice(QStringLiteral("AB"), 1);
    T("Enombre",
      obras ? QStringLiteral("CONSTRUCCIONES RIBERA DEL TAJO, S.L.")
            : QStringLiteral("LIMPIEZAS Y MANTENIMIENTOS SAGRA, S.A."));
    T("Edomicilio", QStringLiteral("Avenida de Europa, 14, 2º B"));
    T("Ecp", QStringLiteral("45003"));
    T("Epoblacion", QStringLiteral("Toledo"));
    T("Eprovincia", QStringLiteral("Toledo"));
    T("Etelf", QStringLiteral("925 21 44 90"));
    T("Emovil", QStringLiteral("655 301 228"));
    T("Ecorreoe", QStringLiteral("administracion@riberadeltajo.es"));
    // The tax identifier and trade name switch with the works/services flag; every other identity
    // field is the same in both variants.
    T("Eanif", obras ? QStringLiteral("B45123452") : QStringLiteral("A45987658"));
    T("Encomercial", obras ? QStringLiteral("RIBERA OBRAS") : QStringLiteral("SAGRA SERVICIOS"));
    T("Einicio", QStringLiteral("15/03/1998"));
    T("Efechaini", QStringLiteral("15/03/1998"));
    m.EstablecerTexto(QStringLiteral("Ctvia"), QStringLiteral("Avenida"));
    T("Eapais", QStringLiteral("España"));
    T("Eregistro", QStringLiteral("Mercantil de Toledo"));
    T("Eregpob", QStringLiteral("Toledo"));
    T("Etomo", QStringLiteral("1203"));
    T("Esec", QStringLiteral("8ª"));
    T("Elibro", QStringLiteral("0"));
    T("Ehoja", QStringLiteral("TO-18234"));
    T("Efolio", QStringLiteral("112"));
    T("Efechains", QStringLiteral("02/04/1998"));
    T("Ecasocial", QStringLiteral("120000"));
    T("Ereservas", QStringLiteral("35000,5"));
    // Each statement chains several check marks with the comma operator, and they are set left to
    // right; the "N" fields are the negative counterparts of the numbered ones.
    K("Csoli1", false), K("Csoli1N", true), K("Csoli2", true), K("Csoli2N", false);
    K("Csoli3", true), K("Csoli3N", false), K("Csoli4", true), K("Csoli4N", false);
    T("Mindicual", QStringLiteral("Castilla-La Mancha\nComunidad de Madrid"));
    T("Erepresentante", QStringLiteral("María Jesús Gómez-Ortega Ruiz"));
    T("Erepnif", QStringLiteral("03876543P"));
    T("Erepcal", QStringLiteral("Administradora única"));
    K("Cclasi", true);
    T("Efirma", QStringLiteral("M. J. Gómez-Ortega"));
    T("Elugar", QStringLiteral("Toledo"));
    T("Efecha", QStringLiteral("09/12/2026"));
    K("Cescritura", true), K("Cart20", true);
    T("Efart20", QStringLiteral("01/12/2026"));
    K("Cley53", false), K("Ccrecip", false), K("Crepresen", true), K("Capoder", true);
    K("Ccanuales", true), K("Ccseguro", false), K("Ccertificaciones", true);
    T("efaeat", QStringLiteral("20/11/2026"));
    T("efss", QStringLiteral("21/11/2026"));
    T("Efconshda", QStringLiteral("22/11/2026"));
    T("Efccaa", QStringLiteral("23/11/2026"));
    K("Cautorizajunta", true), K("Cautorizajunta1", true), K("Cautorizajunta2", false), K("Cautorizajunta3", true);
    T("Ecuan1", QStringLiteral("2024"));
    T("Ecuan2", QStringLiteral("2025"));
    K("Crnominal", true), K("Ccerobras", true), K("Cdnifirmantes", true), K("Ccopiater", false);
    // Crindustrial follows the flag, so it is checked only in the works variant.
    K("Ccopiadeclar", true), K("Ccopiaautor", false), K("Ccertmed", true), K("Cotros", true), K("Crindustrial", obras);
    // The text holds &, <, >, a euro sign and a line break, so the written output carries these
    // characters as well as plain text.
    T("Mobjsocial",
      QStringLiteral("La construcción, reforma y rehabilitación de edificios & obras civiles.\n"
                     "Movimientos de tierras <explanaciones> y urbanización; importe mínimo 3.000 €."));
    T("Morigen", QStringLiteral("Empresa familiar fundada en 1998.\nAmpliación de capital en 2011."));
    m.EstablecerIndice(QStringLiteral("Rorgano"), 4);
    K("organo5", true);
    T("Eotroorg", QStringLiteral("Comisión ejecutiva"));
    T("Eimportecobertura", QStringLiteral("600000"));
    // The observations contain both double and single quotes along with a line break.
    T("M6obs", QStringLiteral("Sin observaciones adicionales.\n\"Certificados\" en el anexo 'B'."));

    // Requested groups: eight pairs, read across the six grids row by row.
    const QStringList grupos = obras
        ? QStringList{QStringLiteral("A|1"), QStringLiteral("A|2"), QStringLiteral("C|1"), QStringLiteral("C|2"),
                      QStringLiteral("C|4"), QStringLiteral("E|1"), QStringLiteral("G|4"), QStringLiteral("G|6")}
        : QStringList{QStringLiteral("O|1"), QStringLiteral("P|1"), QStringLiteral("U|1"), QStringLiteral("U|2"),
                      QStringLiteral("U|3"), QStringLiteral("U|4"), QStringLiteral("U|5"), QStringLiteral("V|1")};
    // Groups are spread across the six grids Sgrupos1..Sgrupos6: grid k % 6 + 1, row k / 6. With
    // eight pairs, k = 0..5 fill row 0 of all six grids and k = 6, 7 fill row 1 of Sgrupos1 and
    // Sgrupos2. These cells are written directly, without setting a row count first.
    for (int k = 0; k < grupos.size(); ++k) {
        // "C|4" splits into "C" and "4", which go into column 0 and column 1.
        const QStringList par = grupos[k].split(QLatin1Char('|'));
        const QString tabla = N("Sgrupos", k % 6 + 1);
        m.EstablecerCelda(tabla, 0, k / 6, par[0]);
        m.EstablecerCelda(tabla, 1, k / 6, par[1]);
    }
    Tabla(m, QStringLiteral("Scapital"),
          {{QStringLiteral("GÓMEZ-ORTEGA RUIZ, MARÍA JESÚS"), QStringLiteral("03876543P"), QStringLiteral("60")},
           {QStringLiteral("INVERSIONES TAJO 2010, S.L."), QStringLiteral("B45000114"), QStringLiteral("37,5")},
           {QStringLiteral("RUIZ PEÑA, ANTONIO"), QStringLiteral("03111222N"), QStringLiteral("2,5")}});
    K("Calta", true);
    // qPrintable's pointer lives only until the end of the full expression, which is enough
    // because T converts it to a QString straight away. The names are plain ASCII, so the Latin-1
    // round trip leaves them unchanged.
    for (int n = 1; n <= 3; ++n) {
        K(qPrintable(N("Calta", n)), true);
        // The activity code substitutes n into the pattern, so for n = 1 it becomes "5011.1".
        T(qPrintable(N("Eepigrafe", n)), QStringLiteral("50%1.1").arg(n));
        T(qPrintable(N("Efalta", n)), QStringLiteral("0%1/02/2001").arg(n));
        T(qPrintable(N("Edescripcion", n)), QStringLiteral("Epígrafe de actividad %1").arg(n));
    }
    K("Cccotizacion", true);
    for (int n = 1; n <= 2; ++n) {
        // Each contribution account number is the fixed prefix followed by n.
        T(qPrintable(N("Encc", n)), QStringLiteral("4510123456%1").arg(n));
        T(qPrintable(N("Efinf", n)), QStringLiteral("01/0%1/2026").arg(n));
        // The end field of each period is the start field's name with the suffix "fin", as in
        // "Efinf1fin". Its month digit is n + 3, so it gives 4 and 5 for the two periods.
        T(qPrintable(N("Efinf", n) + QStringLiteral("fin")), QStringLiteral("30/0%1/2026").arg(n + 3));
    }
    Tabla(m, QStringLiteral("Sescrituras"),
          {{QStringLiteral("Constitución de la sociedad"), QStringLiteral("02/04/1998")},
           {QStringLiteral("Ampliación de capital"), QStringLiteral("18/06/2011")}});
    Tabla(m, QStringLiteral("Scadmin"),
          {{QStringLiteral("GÓMEZ-ORTEGA RUIZ"), QStringLiteral("MARÍA JESÚS"), QStringLiteral("Consejera delegada"),
            QStringLiteral("03876543P")},
           {QStringLiteral("RUIZ PEÑA"), QStringLiteral("ANTONIO"), QStringLiteral("Vocal"),
            QStringLiteral("03111222N")}});
    Tabla(m, QStringLiteral("Sapoderados"),
          {{QStringLiteral("LÓPEZ SANZ"), QStringLiteral("JAVIER"), QString(), QStringLiteral("47222333K"),
            QStringLiteral("10/01/2020"), QString()},
           {QStringLiteral("MARTÍN GIL"), QStringLiteral("ELENA"), QString(), QStringLiteral("70111444S"),
            QStringLiteral("15/05/2022"), QString()}});
    Tabla(m, QStringLiteral("Sdireccion"),
          {{QStringLiteral("SERRANO DÍAZ"), QStringLiteral("PABLO"), QStringLiteral("Jefe de obra"),
            QStringLiteral("03999888G")},
           {QStringLiteral("CANO VEGA"), QStringLiteral("LUCÍA"), QStringLiteral("Directora técnica"),
            QStringLiteral("03555666G")}});
    // There are twelve balance field prefixes, and each one gets the year index 1..3 appended
    // inside the loop below.
    static const char *const kFinanzas[]
        = {"Efondospropios", "Ecapsus",  "Eprimemi",           "Eresre",         "Eres",         "Ereejer", "Epergan",
           "Edivacuen",      "Eaccprop", "Eotrosinstrumentos", "Eajustescambio", "Esubvenciones"};
    for (int n = 1; n <= 3; ++n) {
        T(qPrintable(N("E3aano", n)), QString::number(2022 + n));
        T(qPrintable(N("E3bano", n)), QString::number(2022 + n));
        // Each value is (i + 1) * 1000 + n * 7, with ",25" added when i % 3 == 0. For example, i =
        // 0, n = 1 gives "1007,25" and i = 1, n = 2 gives "2014".
        for (int i = 0; i < 12; ++i)
            T(qPrintable(N(kFinanzas[i], n)),
              QString::number((i + 1) * 1000 + n * 7) + (i % 3 == 0 ? QStringLiteral(",25") : QString()));
        T(qPrintable(N("Eingresos", n)), QString::number(2500000 + n * 125000));
        T(qPrintable(N("Eobrassub", n)), QString::number(2100000 + n * 90000));
    }
    T("PBEdit1", QStringLiteral("2025"));
    // Works fill five worker-count fields and services fill three.
    for (int n = 1; n <= (obras ? 5 : 3); ++n)
        T(qPrintable(N("Enumtratc", n)), QString::number(n + 1));
    Tabla(m, QStringLiteral("Spadmin"),
          {{QStringLiteral("01"), QStringLiteral("Ingeniero de caminos"), QStringLiteral("2")},
           {QStringLiteral("05"), QStringLiteral("Administrativo"), QStringLiteral("3")},
           {QStringLiteral("08"), QStringLiteral("Oficial de primera"), QStringLiteral("24")}});
    // The two foreman and technician counts are written only for works; services leave them unset.
    if (obras) {
        T("Eencargados", QStringLiteral("4"));
        T("Enotecnicos", QStringLiteral("3"));
    }
    T("Eobreros", QStringLiteral("42"));
    T("totpersact", QStringLiteral("29"));
    Tabla(
        m, QStringLiteral("grid_personal"),
        {{QStringLiteral("1"), QStringLiteral("03999888G"), QStringLiteral("451234567890"),
          QStringLiteral("SERRANO DÍAZ"), QStringLiteral("PABLO"), QStringLiteral("02"), QStringLiteral("A"),
          QStringLiteral("Jefe de obra"), QStringLiteral("2431"), QStringLiteral("12"),
          QStringLiteral("Ingeniero técnico")},
         {QStringLiteral("1"), QStringLiteral("03555666G"), QStringLiteral("451234567891"), QStringLiteral("CANO VEGA"),
          QStringLiteral("LUCÍA"), QStringLiteral("01"), QStringLiteral("A"), QStringLiteral("Directora técnica"),
          QStringLiteral("2421"), QStringLiteral("18"), QStringLiteral("Arquitecta")},
         {QStringLiteral("2"), QStringLiteral("X1234567L"), QStringLiteral("451234567892"), QStringLiteral("POPESCU"),
          QStringLiteral("ION"), QStringLiteral("08"), QStringLiteral("B"), QStringLiteral("Encargado"),
          QStringLiteral("3121"), QStringLiteral("7"), QString()}});
    Tabla(m, QStringLiteral("grid_asistencia"),
          {{QStringLiteral("Geotecnia Castellana, S.L."), QStringLiteral("Estudios geotécnicos"),
            QStringLiteral("03/03/2024"), QStringLiteral("Contrato marco 2024/11")},
           {QStringLiteral("Topografía Sagra"), QStringLiteral("Topografía"), QStringLiteral("15/09/2025"),
            QStringLiteral("Pedido 2025-88")}});
    T("Etranumhojas", QStringLiteral("3"));
    T("Easinumhojas", QStringLiteral("2"));
    Tabla(m, QStringLiteral("Smaquinaria"),
          {{QStringLiteral("01.01.Excavadora hidráulica de cadenas"), QStringLiteral("2"), QStringLiteral("185000"),
            QStringLiteral("92000"), QStringLiteral("370000"), QStringLiteral("184000")},
           {QStringLiteral("03.02.Camión hormigonera"), QStringLiteral("3"), QStringLiteral("96000"),
            QStringLiteral("40000"), QStringLiteral("288000"), QStringLiteral("120000")},
           {QStringLiteral("Bomba sumergible de achique 7,5 kW"), QStringLiteral("4"), QStringLiteral("3200"),
            QStringLiteral("900"), QStringLiteral("12800"), QStringLiteral("3600")}});
    T("Etadquisicioneur", QStringLiteral("670800"));
    T("Etactualeur", QStringLiteral("307600"));
    Tabla(m, QStringLiteral("grid_maquinaria"),
          {{QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("1"),
            QStringLiteral("Excavadora 25 t"), QStringLiteral("2018"), QStringLiteral("2018"), QStringLiteral("185000"),
            QStringLiteral("92000")},
           {QStringLiteral("2"), QStringLiteral("03"), QStringLiteral("02"), QStringLiteral("3"), QStringLiteral("2"),
            QStringLiteral("Hormigonera 9 m3"), QStringLiteral("2020"), QStringLiteral("2021"), QStringLiteral("96000"),
            QStringLiteral("40000")}});
    T("Emaqnumhojas", QStringLiteral("2"));

    // Year blocks: five years for works, three (the last three) for services.
    const int primera = obras ? 1 : 3;
    QList<QStringList> materiales;
    for (int n = 1; n <= 5; ++n) {
        const QString ano = QString::number(2020 + n);
        T(qPrintable(N("E5bano", n)), ano);
        T(qPrintable(N("E6aano", n)), ano);
        T(qPrintable(N("E6bano", n)), ano);
        // Skipping here leaves the amount fields of the early years unset and adds no material
        // rows for them.
        if (n < primera)
            continue;
        T(qPrintable(N("Ealquiler", n)), QString::number(10000 + n * 1500));
        T(qPrintable(N("Eadmon", n)), QString::number(800000 + n * 51000));
        T(qPrintable(N("Eparticular", n)), QString::number(300000 + n * 12000));
        T(qPrintable(N("Etotal", n)), QString::number(1100000 + n * 63000));
        // Each filled year adds two material rows, which gives 10 rows for works and 6 for
        // services.
        materiales.append({ano, QStringLiteral("Alquileres Centro, S.A."), QString::number(6000 + n * 1000),
                           QStringLiteral("Grúa autopropulsada"), QStringLiteral("1")});
        materiales.append({ano, QStringLiteral("Maquinaria Sagra"), QString::number(4000 + n * 500),
                           QStringLiteral("Dumper articulado"), QStringLiteral("2")});
    }
    Tabla(m, QStringLiteral("Smateriales"), materiales);
    QList<QStringList> experiencia, resumen;
    // Only the first three requested groups feed the experience and summary tables, and they
    // differ between works and services.
    for (int r = 0; r < 3; ++r) {
        // left(1) takes the group letter and mid(2) takes everything after the '|'. "A|2" becomes
        // "A" and "2".
        QStringList fila{QStringLiteral("CERT-%1").arg(r + 1),
                         grupos[r].left(1),
                         grupos[r].mid(2),
                         QStringLiteral("Obra número %1 de la comarca").arg(r + 1),
                         QStringLiteral("Ayuntamiento de Toledo"),
                         QString::number(450000 + r * 10000),
                         QString::number(300000 + r * 5000),
                         QStringLiteral("24"),
                         QString::number(150000 + r * 2500)};
        // Five yearly columns follow, blank before primera. For example, r = 1, n = 3 gives 50000
        // + 1000 + 300 = 51300, so each experience row has 9 + 5 = 14 cells.
        for (int n = 1; n <= 5; ++n)
            fila.append(n < primera ? QString() : QString::number(50000 + r * 1000 + n * 100));
        experiencia.append(fila);
        // The summary row has 2 group cells, 5 yearly amounts (matching the experience row), 1
        // number, 5 yearly counts, 5 more amounts and a final empty cell, which makes 19 cells.
        // Every yearly cell is blank for years before primera.
        QStringList b{grupos[r].left(1), grupos[r].mid(2)};
        for (int n = 1; n <= 5; ++n)
            b.append(n < primera ? QString() : QString::number(50000 + r * 1000 + n * 100));
        b.append(QString::number(60000 + r));
        for (int n = 1; n <= 5; ++n)
            b.append(n < primera ? QString() : QString::number(r + 1));
        for (int n = 1; n <= 5; ++n)
            b.append(n < primera ? QString() : QString::number(40000 + r * 100 + n));
        b.append(QString());
        resumen.append(b);
    }
    // Both tables get exactly three rows, one for each of the first three groups.
    Tabla(m, QStringLiteral("Sexperiencia"), experiencia);
    Tabla(m, QStringLiteral("Stexperiencia"), resumen);
}

} // namespace relleno
