/*
 * Checks a whole application by walking the kPasos table in order, so the faults come out in that
 * order. Contexto reads the application kind once from Etiposol and AB and gathers the faults.
 * Each Paso must first pass its kind condition and its optional check-box gate. It then either
 * applies one of four generic tests to its field or calls a rule function that adds its own faults
 * through Contexto::Fallo. Each fault records the page of the control it points at, taken from
 * that control's field definition.
 */
#include "ValidarSolicitud.h"

#include "FormModel.h"
#include "GruposServicios.h"
#include "MapeoComun.h"
#include "Paginas.h"
#include "validadores/Avisos.h"
#include "validadores/Fechas.h"
#include "validadores/ValidadoresIdentidad.h"

#include <QSet>

#include <span>

namespace {

class Contexto {
public:
    // The kind flags are fixed at construction: obras when Etiposol is "O", and empresa and
    // individual from the text of AB. When AB holds neither text, both are false and every
    // kEmpresa or kIndividual step is skipped.
    explicit Contexto(const FormModel &modelo)
        : m(modelo), obras(modelo.Texto(QStringLiteral("Etiposol")) == QLatin1String("O")),
          empresa(modelo.Texto(QStringLiteral("AB")) == QLatin1String("Empresa social")),
          individual(modelo.Texto(QStringLiteral("AB")) == QLatin1String("Empresario individual"))
    {
    }

    bool Vacio(const QString &campo) const { return m.Texto(campo).isEmpty(); }
    bool Vacio(const char *campo) const { return Vacio(QString::fromLatin1(campo)); }
    bool Marcado(const QString &campo) const { return m.Marcado(campo); }
    bool Marcado(const char *campo) const { return Marcado(QString::fromLatin1(campo)); }
    bool CeldaVacia(const char *tabla, int columna, int fila) const
    {
        return m.Celda(QString::fromLatin1(tabla), columna, fila).isEmpty();
    }
    // The page comes from the control's field definition; a control without one reports page 0,
    // and the fault is still kept.
    void Fallo(const QString &mensaje, const QString &control)
    {
        const DefinicionCampo *d = m.Campo(control).definicion;
        fallos.append({mensaje, control, d ? d->pagina : 0});
    }
    // Messages in the rules are UTF-8, as they carry accents; control names are Latin-1.
    void Fallo(const char *mensaje, const char *control)
    {
        Fallo(QString::fromUtf8(mensaje), QString::fromLatin1(control));
    }

    // A reference: the Contexto must not outlive the model it was built on.
    const FormModel &m;
    const bool obras;
    const bool empresa;
    const bool individual;
    QList<FalloSolicitud> fallos;
};

// A table cell read as a whole number; empty or unreadable reads as 0.
qlonglong Entero(const QString &texto)
{
    // toLongLong takes only a plain whole number, so "1.234", "12,5" or an empty cell all read 0.
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

using Condicion = bool (*)(const Contexto &);
// Captureless lambdas convert to Condicion function pointers; each picks which kind of application
// a step applies to.
const Condicion kSiempre = [](const Contexto &) { return true; };
const Condicion kEmpresa = [](const Contexto &c) { return c.empresa; };
const Condicion kIndividual = [](const Contexto &c) { return c.individual; };
const Condicion kObras = [](const Contexto &c) { return c.obras; };

enum class Prueba {
    Vacio, // the field is empty
    SinRespuesta, // the field and its "N" twin are both unchecked
    PrimeraCelda, // the first cell of the table (column 0, row 0) is empty
    Marcado, // the check box is checked
    // Funcion steps leave campo, mensaje and control null; Falla answers false for them.
    Funcion, // a rule of its own
};

// One step of the walk. `si`: a check box that must be checked for the step to run.
struct Paso {
    Condicion cuando;
    // Example: the Mindicual step is skipped unless Csoli4 is checked; nullptr means the step has
    // no gate.
    const char *si;
    Prueba prueba;
    const char *campo;
    const char *mensaje;
    const char *control; // nullptr: the field itself
    // Set only for Prueba::Funcion steps, which ValidarSolicitud calls instead of Falla.
    void (*funcion)(Contexto &) = nullptr;
};

// Pairs a services application may not hold; '*' stands for every subgroup of the group.
void GruposServicios(Contexto &c)
{
    // Walks the six grids Nombre builds from Sgrupos and 1 to 6. It reports every refused
    // group-subgroup pair of the first grid that has any, then stops, so later grids are not
    // looked at. Example: two refused pairs in Sgrupos2 and one in Sgrupos4 give two faults, both
    // on Pgrupos.
    for (int t = 1; t <= 6; ++t) {
        const QString tabla = FormModel::Nombre(QStringLiteral("Sgrupos"), t);
        bool informada = false;
        for (int f = 0; f < c.m.Filas(tabla); ++f) {
            const QString g = c.m.Celda(tabla, 0, f), s = c.m.Celda(tabla, 1, f);
            if (ParNoAdmitidoServicios(g, s)) {
                c.Fallo(
                    QStringLiteral("El grupo-subgrupo ") + g + u'-' + s
                        + QStringLiteral(" introducido en la tabla 'Grupos-Subgrupos' de la página 2 no es correcto."),
                    QStringLiteral("Pgrupos"));
                informada = true;
            }
        }
        if (informada)
            return;
    }
}

// Values a file may hold that the field's exit rule refuses (the load keeps them as stored):
// refused here with that rule's message.
void IdentificacionEmpresa(Contexto &c)
{
    QString nif = c.m.Texto(QStringLiteral("Eanif"));
    // An empty Eanif is left to the Vacio steps just before this one in kPasos, and an application
    // of neither kind has no identifier rule. In both cases the function returns without a fault.
    if (nif.isEmpty() || (!c.empresa && !c.individual))
        return;
    if (c.empresa && !ValidarCIF(nif))
        c.Fallo("Debe introducir un CIF válido.", "Eanif");
    else if (c.individual && !ValidarNIFNIE(nif))
        c.Fallo("Debe indicar un NIF o NIE válido.", "Eanif");
}

void FechaFirma(Contexto &c)
{
    QString fecha = c.m.Texto(QStringLiteral("Efecha"));
    if (fecha.isEmpty())
        return;
    // The signing date is judged against today's clock date. A date that is not valid gets the
    // format message and is not compared.
    const QDate hoy = QDate::currentDate();
    if (!EsFechaValida(fecha, hoy))
        c.Fallo("Debe introducir una fecha válida (dd/mm/aaaa). Por ejemplo: 30/12/2000", "Efecha");
    else if (TextoAFecha(fecha, hoy) > hoy)
        c.Fallo("La fecha no debe ser posterior a la fecha de hoy.", "Efecha");
}

void Autorizacion(Contexto &c)
{
    // With Cautorizajunta checked, at least one of its three sub-boxes must be checked too; the
    // fault points at the first one.
    if (c.Marcado("Cautorizajunta") && !c.Marcado("Cautorizajunta1") && !c.Marcado("Cautorizajunta2")
        && !c.Marcado("Cautorizajunta3"))
        c.Fallo("Debe marcar una casilla del bloque 'Si desea manifestar su oposición expresa a que la Secretaria ...' "
                "de la página 3.",
                "Cautorizajunta1");
}

void Certificados(Contexto &c)
{
    // Three rules on the pair of boxes. Autoriza without certificaciones is a fault.
    // Certificaciones without autoriza needs at least one of the four dates. With both checked,
    // each certificate whose sub-box is checked needs its own date.
    const bool certificaciones = c.Marcado("Ccertificaciones"), autoriza = c.Marcado("Cautorizajunta");
    if (!certificaciones && autoriza)
        c.Fallo("Debe marcar una casilla del bloque 'Certificaciones de hallarse al corriente ...' de la página 3.",
                "Ccertificaciones");
    // Efccaa counts here but has no entry in kCertificados, so no sub-box ever requires it.
    if (certificaciones && !autoriza && c.Vacio("efaeat") && c.Vacio("efss") && c.Vacio("Efconshda")
        && c.Vacio("Efccaa"))
        c.Fallo("Debe indicar la fecha de algún un certificado del bloque 'Certificaciones de hallarse al corriente "
                "...' de la página 3.",
                "efaeat");
    if (!certificaciones || !autoriza)
        return;
    struct Certificado {
        const char *fecha, *casilla, *nombre;
    };
    static const Certificado kCertificados[] = {
        {"efaeat", "Cautorizajunta1", "AEAT"},
        {"efss", "Cautorizajunta2", "Seguridad Social"},
        {"Efconshda", "Cautorizajunta3", "Varenta"},
    };
    // Example: both boxes and Cautorizajunta2 checked with efss empty gives one fault naming
    // Seguridad Social, placed on efss.
    for (const Certificado &k : kCertificados)
        if (c.Vacio(k.fecha) && c.Marcado(k.casilla))
            c.Fallo(QStringLiteral("El campo 'Fecha certificación de la %1' de la página 3 no puede estar vacío.")
                        .arg(QString::fromUtf8(k.nombre)),
                    QString::fromLatin1(k.fecha));
}

// A numbered field that must not be empty in a line: prefix, suffix and caption of its message.
struct CampoLinea {
    const char *prefijo, *sufijo, *rotulo;

    QString Nombre(int n) const
    {
        return QString::fromLatin1(prefijo) + QString::number(n) + QString::fromLatin1(sufijo);
    }
};

void Linea(Contexto &c, std::span<const CampoLinea> campos, int n, const char *pagina)
{
    for (const CampoLinea &k : campos) {
        const QString campo = k.Nombre(n);
        if (c.Vacio(campo))
            c.Fallo(QStringLiteral("El campo '%1' de la página %2 no puede estar vacío.")
                        .arg(QString::fromUtf8(k.rotulo).arg(n), QString::fromLatin1(pagina)),
                    campo);
    }
}

void Cotizacion(Contexto &c)
{
    static const CampoLinea kCampos[] = {
        {"Encc", "", "Nº cuenta cotización %1"},
        {"Efinf", "", "Fecha inicio cotización %1"},
        {"Efinf", "fin", "Fecha fin cotización %1"},
    };
    // Contribution lines are required only when Cccotizacion is checked.
    if (!c.Marcado("Cccotizacion"))
        return;
    for (int n = 1; n <= 5; ++n) {
        bool escrita = n == 1;
        for (const CampoLinea &k : kCampos)
            escrita = escrita || !c.Vacio(k.Nombre(n));
        if (escrita)
            Linea(c, kCampos, n, "4");
    }
}

void Iae(Contexto &c)
{
    static const CampoLinea kCampos[] = {
        {"Efalta", "", "Fecha alta%1 IAE"},
        {"Eepigrafe", "", "Epígrafe%1 IAE"},
        {"Edescripcion", "", "Descripción%1 IAE"},
    };
    // An IAE line is required only when the Calta box of the same number is checked.
    for (int n = 1; n <= 5; ++n)
        if (c.Marcado(FormModel::Nombre(QStringLiteral("Calta"), n)))
            Linea(c, kCampos, n, "8");
}

void Finanzas(Contexto &c)
{
    struct Fila {
        const char *prefijo, *nombre;
    };
    // Fills one block. For each of the year boxes numbered 1 to 3 under the anyos prefix that
    // holds a year, every row's field in that column must be written. A column whose year box is
    // empty is not required. The year's text goes into the message.
    const auto Columnas = [&c](const char *anyos, const std::vector<Fila> &filas) {
        for (int n = 1; n <= 3; ++n) {
            const QString anyo = c.m.Texto(FormModel::Nombre(QString::fromLatin1(anyos), n));
            if (anyo.isEmpty())
                continue;
            for (const Fila &f : filas) {
                const QString campo = FormModel::Nombre(QString::fromLatin1(f.prefijo), n);
                if (c.Vacio(campo))
                    c.Fallo(QStringLiteral("El campo '") + QString::fromUtf8(f.nombre)
                                + QStringLiteral("' correspondiente al año ") + anyo
                                + QStringLiteral(" de la página 11 no puede estar vacío."),
                            campo);
            }
        }
    };
    std::vector<Fila> patrimonio;
    // The balance-sheet rows, as control and caption, come from mapeo::FilasPatrimonio and share
    // the E3aano year boxes.
    for (const mapeo::FilaPatrimonio &f : mapeo::FilasPatrimonio())
        patrimonio.push_back({f.control, f.nombre});
    Columnas("E3aano", patrimonio);
    // The turnover block: its own year boxes.
    Columnas("E3bano", {{"Eingresos", "Ingresos totales"}, {"Eobrassub", "Importe de las obras"}});
}

void Trabajadores(Contexto &c)
{
    static const char *const kCampos[]
        = {"Enumtratc1", "Enumtratc2", "Enumtratc3", "Enumtratc4", "Enumtratc5", "Enotecnicos", "Eencargados"};
    // The first three counts are required for every application, the last four only for works. The
    // message numbers the fields 1 to 7 in list order.
    for (int i = 0; i < 7; ++i)
        if ((i < 3 || c.obras) && c.Vacio(kCampos[i]))
            c.Fallo(
                QStringLiteral("El campo 'Número de trabajadores %1' de la página 12 no puede estar vacío.").arg(i + 1),
                QString::fromLatin1(kCampos[i]));
}

void FilasPersonal(Contexto &c)
{
    const QString tabla = QStringLiteral("Spadmin");
    // Each row missing any of its first three cells gives its own fault, numbered from 1.
    for (int f = 0; f < c.m.Filas(tabla); ++f)
        if (c.CeldaVacia("Spadmin", 0, f) || c.CeldaVacia("Spadmin", 1, f) || c.CeldaVacia("Spadmin", 2, f))
            c.Fallo(
                QStringLiteral("La fila %1 de la tabla 'efectivos medios personales' de la página 13 no está completa.")
                    .arg(f + 1),
                tabla);
}

void Maquinaria(Contexto &c)
{
    const QString tabla = QStringLiteral("Smaquinaria");
    // Rows with an empty first cell are skipped. Columns 3 and 2 are compared as whole numbers
    // through Entero: cost "5000" with value "6000" is a fault, while value "6000,50" reads 0 and
    // passes.
    for (int f = 0; f < c.m.Filas(tabla); ++f)
        if (!c.CeldaVacia("Smaquinaria", 0, f) && Entero(c.m.Celda(tabla, 3, f)) > Entero(c.m.Celda(tabla, 2, f)))
            c.Fallo(QStringLiteral("El 'Valor Actual' para la fila %1 de la tabla 'Maquinaria' de la página 14 es "
                                   "superior al 'Coste de Adquisición'.")
                        .arg(f + 1),
                    tabla);
}

void Experiencia(Contexto &c)
{
    const QString tabla = QStringLiteral("Sexperiencia");
    const int requeridas = c.obras ? 14 : 9; // services need not give the yearly amounts
    const QString sufijo = QStringLiteral(" de la tabla 'Experiencia en la ejecución de obras' de la página 16 ");
    for (int f = 0; f < c.m.Filas(tabla); ++f) {
        const QStringList fila = c.m.Fila(tabla, f);
        bool incompleta = false;
        // A row is incomplete when any required column is missing or empty; the loop stops at the
        // first such column.
        for (int col = 0; col < requeridas && !incompleta; ++col)
            incompleta = col >= fila.size() || fila[col].isEmpty();
        const QString r = QString::number(f + 1);
        if (incompleta)
            c.Fallo(QStringLiteral("La fila ") + r + sufijo + QStringLiteral("no está completa."), tabla);
        else if (fila.value(2) == QLatin1String("--"))
            c.Fallo(QStringLiteral("El subgrupo para la fila ") + r + sufijo + QStringLiteral("no es válido."), tabla);
        // For services the pair in columns 1 and 2 is checked whether or not the row is complete,
        // so one row can give two faults. value() answers an empty text for a missing column.
        if (!c.obras && ParNoAdmitidoServicios(fila.value(1), fila.value(2)))
            c.Fallo(QStringLiteral("El grupo-subgrupo ") + fila.value(1) + u'-' + fila.value(2)
                        + QStringLiteral(" introducido en la tabla 'Experiencia en la ejecución de obras' de la página "
                                         "16 no es correcto."),
                    tabla);
    }
}

void ObrasAnuales(Contexto &c)
{
    static const CampoLinea kCampos[] = {
        {"Eadmon", "", "Importe Administraciones%1"},
        {"Eparticular", "", "Importe particulares%1"},
    };
    // Works check years 1 to 5 and services years 3 to 5. A year whose E6bano box is written needs
    // both of its amounts.
    for (int n = c.obras ? 1 : 3; n <= 5; ++n)
        if (!c.Vacio(FormModel::Nombre(QStringLiteral("E6bano"), n)))
            Linea(c, kCampos, n, "18");
}

// The rules in the order they are reported.
const Paso kPasos[] = {
    // Page 1
    {kSiempre, nullptr, Prueba::SinRespuesta, "Csoli1",
     "Debe indicar si solicita clasificación por primera vez o no en la página 1.", nullptr},
    {kSiempre, nullptr, Prueba::SinRespuesta, "Csoli3",
     "Debe indicar si está clasificado o ha solicitado clasificación anteriormente a la Administración General del "
     "Estado o no en la página 1.",
     nullptr},
    {kSiempre, nullptr, Prueba::SinRespuesta, "Csoli4",
     "Debe indicar si está clasificado o ha solicitado clasificación anteriormente a la Administración de la(s) "
     "Comunidad(es) Autónoma(s) o no en la página 1.",
     nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Enombre", "El campo 'Empresa' de la página 1 no puede estar vacío.", nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Edomicilio", "El campo 'Domicilio' de la página 1 no puede estar vacío.",
     nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Epoblacion", "El campo 'Población' de la página 1 no puede estar vacío.",
     "Bpoblacion"},
    {kSiempre, nullptr, Prueba::Vacio, "Eprovincia", "El campo 'Provincia' de la página 1 no puede estar vacío.",
     "Bpoblacion"},
    {kSiempre, nullptr, Prueba::Vacio, "Ecp", "El campo 'CP' de la página 1 no puede estar vacío.", nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Emovil", "El campo 'Móvil' de la página 1 no puede estar vacío.", nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Ecorreoe", "El campo 'Correo electrónico' de la página 1 no puede estar vacío.",
     nullptr},
    {kSiempre, "Csoli4", Prueba::Vacio, "Mindicual", "El campo 'Indicar cuales' de la página 2 no puede estar vacío.",
     nullptr},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, FechaFirma},
    // Page 2
    {kEmpresa, nullptr, Prueba::Vacio, "Eanif", "El campo 'CIF' de la página 2 no puede estar vacío.", nullptr},
    {kIndividual, nullptr, Prueba::Vacio, "Eanif", "El campo 'NIF' de la página 2 no puede estar vacío.", nullptr},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, IdentificacionEmpresa},
    {kSiempre, nullptr, Prueba::Vacio, "Eapais", "El campo 'Pais' de la página 2 no puede estar vacío.", nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Erepresentante",
     "El campo 'Nombre del representante' de la página 2 no puede estar vacío.", nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Erepnif",
     "El campo 'NIF del Representante' de la página 2 no puede estar vacío.", nullptr},
    {kSiempre, nullptr, Prueba::Vacio, "Erepcal", "El campo 'En Calidad de' de la página 2 no puede estar vacío.",
     nullptr},
    {kSiempre, nullptr, Prueba::PrimeraCelda, "Sgrupos1",
     "La tabla 'Grupo - Subgrupos' de actividades de la página 2 no puede estar vacía.", "Pgrupos"},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr,
     [](Contexto &c) {
         // The refused group pairs apply to services applications only.
         if (!c.obras)
             GruposServicios(c);
     }},
    // Page 3
    {kSiempre, "Cart20", Prueba::Vacio, "Efart20", "El campo 'Fecha declaración' de la página 3 no puede estar vacío.",
     nullptr},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Autorizacion},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Certificados},
    {kEmpresa, nullptr, Prueba::Marcado, "Ccanuales2",
     "El campo 'Cuentas anuales de empresarios individuales' de la página 3 no puede estar marcado al tratarse de una "
     "empresa social.",
     nullptr},
    {kEmpresa, nullptr, Prueba::Marcado, "Ccseguro",
     "El campo 'Seguro por riesgos profesionales' de la página 3 no puede estar marcado al tratarse de una empresa "
     "social.",
     nullptr},
    {kIndividual, nullptr, Prueba::Marcado, "Ccanuales",
     "El campo 'Cuentas anuales de sociedades.. ' de la página 3 no puede estar marcado al tratarse de un empresario "
     "individual.",
     nullptr},
    // Page 4
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Cotizacion},
    // Page 5
    {kEmpresa, nullptr, Prueba::Vacio, "Eregistro",
     "El campo 'Inscrita en el registro' de la página 5 no puede estar "
     "vacío.",
     nullptr},
    {kEmpresa, nullptr, Prueba::Vacio, "Eregpob",
     "El campo 'Población del registro' de la página 5 no puede estar vacío.", nullptr},
    {kEmpresa, nullptr, Prueba::Vacio, "Efechains",
     "El campo 'Fecha de inscripción' de la página 5 no puede estar vacío.", nullptr},
    {kEmpresa, nullptr, Prueba::Vacio, "Efechaini", "El campo 'Fecha de Inicio' de la página 5 no puede estar vacío.",
     nullptr},
    {kEmpresa, nullptr, Prueba::Vacio, "Ecasocial", "El campo 'Capital Social' de la página 5 no puede estar vacío.",
     nullptr},
    {kEmpresa, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr,
     [](Contexto &c) {
         // This table is judged by column 1 of its first row, not column 0 as Prueba::PrimeraCelda
         // would use.
         if (c.CeldaVacia("Sescrituras", 1, 0))
             c.Fallo("La tabla 'Relación de escrituras sociales' de la página 5 no puede estar vacía.", "Sescrituras");
     }},
    // Page 8
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Iae},
    // Pages 9 and 10
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr,
     [](Contexto &c) {
         // Eotroorg is required only when the chosen index of Rorgano is 4.
         if (c.m.Indice(QStringLiteral("Rorgano")) == 4 && c.Vacio("Eotroorg"))
             c.Fallo("El campo 'otros tipos de órganos' de la página 9 no puede estar vacío.", "Eotroorg");
     }},
    {kEmpresa, nullptr, Prueba::PrimeraCelda, "Sapoderados",
     "La tabla 'Apoderados' de la página 10 no puede estar vacía.", nullptr},
    {kEmpresa, nullptr, Prueba::PrimeraCelda, "Sdireccion",
     "La tabla 'Dirección o Gerencia' de la página 10 no puede estar vacía.", nullptr},
    // Page 11
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Finanzas},
    // Pages 12 and 13
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Trabajadores},
    {kSiempre, nullptr, Prueba::PrimeraCelda, "Spadmin",
     "La tabla 'efectivos medios personales' de la página 13 no puede estar vacía.", nullptr},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, FilasPersonal},
    {kSiempre, nullptr, Prueba::Vacio, "Eobreros",
     "El campo 'Número medio de trabajadores' de la página 13 no puede estar vacío.", nullptr},
    // Pages 14 and 16
    {kSiempre, nullptr, Prueba::PrimeraCelda, "Smaquinaria",
     "La tabla 'Maquinaria' de la página 14 no puede estar vacía.", nullptr},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Maquinaria},
    {kSiempre, nullptr, Prueba::PrimeraCelda, "Sexperiencia",
     "La tabla 'Experiencia en la ejecución de obras' de la página 16 no puede estar vacía.", nullptr},
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, Experiencia},
    // Page 18
    {kSiempre, nullptr, Prueba::Funcion, nullptr, nullptr, nullptr, ObrasAnuales},
};

bool Falla(const Contexto &c, const Paso &p)
{
    // Only generic steps reach this point, so the null campo of a Funcion step is never used here.
    const QString campo = QString::fromLatin1(p.campo);
    switch (p.prueba) {
    case Prueba::Vacio: return c.Vacio(campo);
    // The question's two boxes are the field and its twin with "N" appended, such as Csoli1 and
    // Csoli1N; checking either one answers it.
    case Prueba::SinRespuesta: return !c.Marcado(campo) && !c.Marcado(campo + u'N');
    case Prueba::PrimeraCelda: return c.m.Celda(campo, 0, 0).isEmpty();
    case Prueba::Marcado: return c.Marcado(campo);
    // Funcion is handled by the caller, so it counts as no fault here.
    case Prueba::Funcion: break;
    }
    return false;
}

} // namespace

QList<FalloSolicitud> ValidarSolicitud(const FormModel &modelo)
{
    // Keeps validator messages quiet for the whole walk and restores them when the scope ends, on
    // return or exception.
    const MostrarAvisosTemporal silencio(false);
    Contexto c(modelo);
    for (const Paso &p : kPasos) {
        // The kind condition is asked before the check-box gate, and a step that fails either adds
        // nothing.
        if (!p.cuando(c) || (p.si && !c.Marcado(p.si)))
            continue;
        // Rule functions add their own faults. A generic fault points at the step's control when
        // one is given, otherwise at its field, so Epoblacion's fault points at Bpoblacion.
        if (p.prueba == Prueba::Funcion)
            p.funcion(c);
        else if (Falla(c, p))
            c.Fallo(p.mensaje, p.control ? p.control : p.campo);
    }
    return c.fallos;
}

QString NombrePaginaFallo(int pagina)
{
    // An index outside the page table gives a null string instead of reading past kPaginas.
    if (pagina < 0 || pagina >= kNumeroPaginas)
        return QString();
    return QString::fromUtf8(kPaginas[static_cast<size_t>(pagina)].pestana);
}
