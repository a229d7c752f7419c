/*
 * Applies the field rules of the form: what happens when a field is left, when a pick or check box
 * changes, and when a year up-down moves. Salida sends a left field to its check, using tables of
 * copied fields, NIF fields, amounts, financial and works positions, first year boxes, and finally
 * the handler named in the field's definition. A refused check goes through Rehusar, which puts
 * the field back, informs the user and asks for focus. AlCambiar receives every model change and
 * runs check-box ties and groups, the organ pick and zero filling. PrimeraPresentacion must run
 * first to install the up-down rules; m_cargando and m_conservarRehusados soften refusals while a
 * file loads.
 */
#include "ReglasCampos.h"

#include "AjusteCarga.h"
#include "BloquesAnyos.h"
#include "FormModel.h"
#include "Habilitacion.h"
#include "InterfazUsuario.h"
#include "Totales.h"
#include "common/Error.h"
#include "validadores/Avisos.h"
#include "validadores/Cadenas.h"
#include "validadores/ErrorConversion.h"
#include "validadores/Fechas.h"
#include "validadores/Numeros.h"
#include "validadores/Validadores.h"
#include "validadores/ValidadoresIdentidad.h"

#include <QHash>

namespace {

// Literals are UTF-8, so accented messages and legal forms have to be read as such rather than as
// Latin-1.
QString L(const char *texto) { return QString::fromUtf8(texto); }
// Empty parts are dropped, so an empty table entry such as a Lazo with no `mismas` gives an empty
// list and its loop does nothing.
QStringList Lista(const char *texto) { return L(texto).split(QLatin1Char('|'), Qt::SkipEmptyParts); }
// Builds the n-th field of a numbered family through FormModel::Nombre, as in N("Etotfon", n) for
// the three net-worth totals.
QString N(const char *prefijo, int n) { return FormModel::Nombre(QLatin1String(prefijo), n); }

// Legal forms, rewritten in this order; each step sees the result of the ones before.
const char *const kFormasJuridicas[][2] = {
    {"S.L.", "SL"},          {"S. L.", "SL"},
    {"S.L", "SL"},           {"S L", "SL"},
    {"SL.", "SL"},           {",SL", " SL"},
    {", SL", " SL"},         {".SL", " SL"},
    {". SL", " SL"},         {"S.A.", "SA"},
    {"S. A.", "SA"},         {"S.A", "SA"},
    {"S A", "SA"},           {"SA.", "SA"},
    {",SA", " SA"},          {", SA", " SA"},
    {".SA", " SA"},          {". SA", " SA"},
    {"S.L.U.", "SLU"},       {"S. L. U.", "SLU"},
    {"S.L.U", "SLU"},        {"S L U", "SLU"},
    {"SL.U.", "SLU"},        {"SL. U.", "SLU"},
    {"SL.U", "SLU"},         {"SL U", "SLU"},
    {"SLU.", "SLU"},         {",SLU", " SLU"},
    {", SLU", " SLU"},       {".SLU", " SLU"},
    {". SLU", " SLU"},       {"S.L.P.", "SLP"},
    {"S. L. P.", "SLP"},     {"S.L.P", "SLP"},
    {"S L P", "SLP"},        {"SL.P.", "SLP"},
    {"SL. P.", "SLP"},       {"SL.P", "SLP"},
    {"SL P", "SLP"},         {"SLP.", "SLP"},
    {",SLP", " SLP"},        {", SLP", " SLP"},
    {".SLP", " SLP"},        {". SLP", " SLP"},
    {"S.COOP.V.", "SCOOPV"}, {"S. COOP. V.", "SCOOPV"},
    {"S.COOP.V", "SCOOPV"},  {"S COOP V", " SCOOPV"},
    {"SCOOPV.", "SCOOPV"},   {".S.COOP.V.", "SCOOPV"},
    {",SCOOPV", " SCOOPV"},  {", SCOOPV", " SCOOPV"},
    {".SCOOPV", " SCOOPV"},  {". SCOOPV", " SCOOPV"},
};

// Fields that copy each other: leaving any of `salidas` checks the text and writes it to `copias`.
enum class Control { Ninguno, Nombre, CodigoPostal, Telefono, Movil, Fax, Correo, Fecha };
struct Copia {
    const char *salidas;
    Control control;
    const char *copias;
};
// Rows whose `salidas` and `copias` are the same list make those fields mirror each other, and the
// left field is written again to itself. Efirma, Elugar and Efecha copy one way only, because
// Efirma2, Elugar2 and Efecha2 appear in no `salidas`.
const Copia kCopias[] = {
    {"Enombre|Eanombre|Eanombre1", Control::Nombre, "Enombre|Eanombre|Eanombre1"},
    {"Edomicilio|Eadomicilio", Control::Ninguno, "Edomicilio|Eadomicilio"},
    {"Epoblacion|Eapoblacion", Control::Ninguno, "Epoblacion|Eapoblacion"},
    {"Ecp|Eacp", Control::CodigoPostal, "Ecp|Eacp"},
    {"Etelf|Eatelf", Control::Telefono, "Etelf|Eatelf"},
    {"Emovil|Eamovil", Control::Movil, "Emovil|Eamovil"},
    {"Efax|Eafax", Control::Fax, "Efax|Eafax"},
    {"Ecorreoe|Eacorreoe", Control::Correo, "Ecorreoe|Eacorreoe"},
    {"Efirma", Control::Ninguno, "Efirma2"},
    {"Elugar", Control::Ninguno, "Elugar2"},
    {"Efecha", Control::Fecha, "Efecha2"},
};

// Telephone-like checks: message when not nine digits, allowed first digits, message otherwise.
struct Telefono {
    Control control;
    const char *longitud, *primeros, *inicio;
};
// The fax row has no allowed first digits, so only its length is checked and its empty `inicio` is
// never shown.
const Telefono kTelefonos[] = {
    {Control::Telefono, "El teléfono debe introducirse con 9 dígitos.", "98", "El teléfono debe empezar por 9/8."},
    {Control::Movil, "El móvil debe introducirse con 9 dígitos.", "67", "El móvil debe empezar por 6/7."},
    {Control::Fax, "El Fax debe introducirse con 9 dígitos", "", ""},
};

// Check boxes tied to others: when `casilla` changes, each of `mismas` takes its state and each
// of `opuestas` the opposite one.
struct Lazo {
    const char *casilla, *opuestas, *mismas;
};
// The Csoli1/Csoli2 rows make two yes/no questions exclusive. Checking Csoli1 unchecks Csoli1N and
// Csoli2 and checks Csoli2N, so only one of the two questions can be answered yes.
const Lazo kLazos[] = {
    {"Csoli1", "Csoli1N|Csoli2", "Csoli2N"},
    {"Csoli1N", "Csoli1|Csoli2N", "Csoli2"},
    {"Csoli2", "Csoli2N|Csoli1", "Csoli1N"},
    {"Csoli2N", "Csoli2|Csoli1N", "Csoli1"},
    {"Csoli3", "Csoli3N", ""},
    {"Csoli3N", "Csoli3", ""},
    {"Csoli4", "Csoli4N", ""},
    {"Csoli4N", "Csoli4", ""},
};

// Check boxes that enable a group: checked enables `grupo` (the first with the focus); unchecked
// disables it (emptying its fields) and unchecks `desmarcar`. `inverso`: the group follows the
// unchecked state.
struct Grupo {
    const char *casilla, *grupo, *desmarcar;
    bool inverso;
};
// Csoli4 and Csoli4N both drive Mindicual, one directly and one inversely. Because the ties keep
// the two boxes opposite, both rows agree on the group's state. Unchecking Calta unchecks
// Calta1..Calta5, and each of those has its own row for its fields.
const Grupo kGrupos[] = {
    {"Cart20", "Efart20|Befart20", "", false},
    {"Cautorizajunta", "pCautorizajunta", "Cautorizajunta1|Cautorizajunta2|Cautorizajunta3", false},
    {"Ccertificaciones", "Pfcertificacion", "", false},
    {"Cccotizacion", "Pccotizacion", "", false},
    {"Calta", "Pcalta", "Calta1|Calta2|Calta3|Calta4|Calta5", false},
    {"Calta1", "Edescripcion1|Eepigrafe1|Efalta1|BEfalta1", "", false},
    {"Calta2", "Edescripcion2|Eepigrafe2|Efalta2|BEfalta2", "", false},
    {"Calta3", "Edescripcion3|Eepigrafe3|Efalta3|BEfalta3", "", false},
    {"Calta4", "Edescripcion4|Eepigrafe4|Efalta4|BEfalta4", "", false},
    {"Calta5", "Edescripcion5|Eepigrafe5|Efalta5|BEfalta5", "", false},
    {"Csoli4", "Mindicual", "", false},
    {"Csoli4N", "Mindicual", "", true},
};

// The company's legal data (enabled for a company only).
const char *const kRegistro = "Eregistro|Eregpob|Etomo|Esec|Elibro|Ehoja|Efolio|Efechains";

// Plain amounts: checked on exit, no total.
const char *const kImportes = "Ecasocial|Ereservas|Eimportecobertura|Eobrascon|Eobraspen|Eingresos1|Eingresos2|"
                              "Eingresos3|Eobrassub1|Eobrassub2|Eobrassub3";

// A Negocio field fills its column with zeros when typed into. A TotalObras field updates the
// grand total of Etotal. Financiero and Obras fields are also checked on exit.
enum class Clase { Financiero, Negocio, Obras, TotalObras };
struct Posicion {
    Clase clase;
    int n;
};
// The map is built once on first use. It sends each financial field to its column (1..3), each
// turnover pair to its column, and each works field or row total to its row (1..5). Salida and
// AlCambiar use it to find the column or row to recompute.
const QHash<QString, Posicion> &Posiciones()
{
    static const QHash<QString, Posicion> h = [] {
        QHash<QString, Posicion> r;
        for (int n = 1; n <= 3; ++n) {
            for (const QString &c : CamposFinancieros(n))
                r.insert(c, {Clase::Financiero, n});
            r.insert(N("Eingresos", n), {Clase::Negocio, n});
            r.insert(N("Eobrassub", n), {Clase::Negocio, n});
        }
        for (int n = 1; n <= 5; ++n) {
            r.insert(N("Eadmon", n), {Clase::Obras, n});
            r.insert(N("Eparticular", n), {Clase::Obras, n});
            r.insert(N("Etotal", n), {Clase::TotalObras, n});
        }
        return r;
    }();
    return h;
}

// A match counts as a whole legal form only if something separates it on both sides. Before it
// there must be the start of the text, a space or a comma, unless the form itself starts with a
// comma, point or space. After it there must be the end of the text or a space. So "ACME S.LTD"
// keeps its "S.L", while "ACME,SL" becomes "ACME SL".
bool Limitada(const QString &texto, qsizetype i, qsizetype largo, const QString &forma)
{
    const bool antes = i == 0 || texto[i - 1] == u' ' || texto[i - 1] == u',' || forma[0] == u',' || forma[0] == u'.'
        || forma[0] == u' ';
    const qsizetype fin = i + largo;
    const bool despues = fin == texto.size() || texto[fin] == u' ';
    return antes && despues;
}

} // namespace

// Traced on "ACME, S.L.": the step "S.L." at index 6 follows a space and ends the text, giving
// "ACME, SL". The later step ", SL" matches at index 4, because its leading comma passes the left
// side, giving "ACME SL". The index skips past each replacement so inserted text is not rescanned,
// and the final trim removes the space left by a form at the start.
QString NormalizarNombreEmpresa(const QString &nombre)
{
    QString t = nombre;
    for (const auto &paso : kFormasJuridicas) {
        const QString forma = L(paso[0]), por = L(paso[1]);
        qsizetype i = 0;
        while ((i = t.indexOf(forma, i)) >= 0) {
            if (Limitada(t, i, forma.size(), forma)) {
                t.replace(i, forma.size(), por);
                i += por.size();
            } else {
                ++i;
            }
        }
    }
    return t.trimmed();
}

// The year windows get lambdas bound to this object, so moving a block recomputes the totals here.
// The connection sends every model change to AlCambiar.
ReglasFormulario::ReglasFormulario(FormModel &modelo, std::function<InterfazUsuario &()> interfaz,
                                   std::function<bool()> interactivo, std::function<int()> pagina, const QDate &hoy,
                                   QObject *parent)
    : QObject(parent), m_modelo(modelo), m_interfaz(std::move(interfaz)), m_interactivo(std::move(interactivo)),
      m_pagina(std::move(pagina)), m_hoy(hoy), m_anyos(
                                                   modelo, [this] { TotalesFondos(); }, [this] { TotalesObras(); })
{
    connect(&m_modelo, &FormModel::Cambio, this, &ReglasFormulario::AlCambiar);
}

// The sum over years in TotalesObras and AlCambiar depends on whether Etiposol is "O".
bool ReglasFormulario::Obras() const { return m_modelo.Texto(QStringLiteral("Etiposol")) == QLatin1String("O"); }
// Any AB pick other than index 0 counts as a company. ABChange enables the legal-registry fields
// only in that case, and the CIF check applies only then.
bool ReglasFormulario::EmpresaSocial() const { return m_modelo.Indice(QStringLiteral("AB")) != 0; }

void ReglasFormulario::Marcar(const QString &campo, bool marcado) { m_modelo.EstablecerMarcado(campo, marcado); }

// During SalidasDeCarga nothing is touched. Otherwise the field takes the replacement value, the
// message is shown if there is one, and focus is requested only in interactive use outside a load.
void ReglasFormulario::Rehusar(const QString &campo, const QString &mensaje, const QString &valor)
{
    if (m_conservarRehusados)
        return; // what the file holds stays; the whole-application check names the fault
    m_modelo.EstablecerTexto(campo, valor);
    if (!mensaje.isEmpty())
        m_interfaz().Informar(mensaje);
    if (m_interactivo() && !m_cargando)
        m_interfaz().PedirFoco(campo);
}

// Each up-down gets a rule that answers whether it takes a position. While the windows are silent
// every position is accepted without running a handler, which lets Ajustar set positions freely.
void ReglasFormulario::PrimeraPresentacion()
{
    const auto Regla = [this](const char *contador, std::function<bool(int)> f) {
        m_modelo.EstablecerReglaPosicion(QLatin1String(contador),
                                         [this, f](int n) { return m_anyos.Silencio() || f(n); });
    };
    // CheckBox1 decides whether only the current page's block follows the reference year. Without
    // a page function, page 0 is passed.
    Regla("UpDown1", [this](int n) {
        return m_anyos.Referencia(n, m_modelo.Marcado(QStringLiteral("CheckBox1")), m_pagina ? m_pagina() : 0);
    });
    Regla("UDE3aano1", [this](int n) { return m_anyos.BloqueA(n); });
    // BloqueB returns nothing, so the turnover up-down always takes the year.
    Regla("UDE3bano1", [this](int n) {
        m_anyos.BloqueB(n);
        return true;
    });
    Regla("UDE5bano1", [this](int n) { return m_anyos.Alquiler(n); });
    Regla("UDE6aano1", [this](int n) { return m_anyos.Experiencia(n); });
    Regla("UDE6bano1", [this](int n) { return m_anyos.Obras(n); });
    m_modelo.EstablecerReglaPosicion(QStringLiteral("UDEanomed1"),
                                     [this](int n) { return m_anyos.Silencio() || PromedioPersonal(n); });
    // Ajustar must come after the rules are installed, because the rules are what make its silent
    // positioning accepted.
    m_anyos.Ajustar();
    // Before any file: the net-worth totals show 0 and the staff average of the reference year
    // (an empty staff table) puts 0 into Eobreros.
    TotalesFondos();
    PromedioPersonal(m_modelo.Posicion(QStringLiteral("UDEanomed1")));
}

void ReglasFormulario::SalirPagina(int anterior) { m_anyos.SalirPagina(anterior); }

// ---- exits

void ReglasFormulario::Salida(const QString &campo)
{
    // The first matching test wins, so a field listed in kCopias is never checked as an amount or
    // by its definition's handler.
    for (const Copia &c : kCopias)
        if (Lista(c.salidas).contains(campo))
            return Copias(campo);
    if (campo == QLatin1String("Eanif") || campo == QLatin1String("Erepnif"))
        return Nif(campo);
    if (campo == QLatin1String("Eobreros"))
        return Obreros();
    if (Lista(kImportes).contains(campo)) {
        ComprobarImporte(campo);
        return;
    }
    // Negocio and TotalObras fields are not handled here and fall through to the year-box and
    // definition checks.
    const auto p = Posiciones().constFind(campo);
    if (p != Posiciones().constEnd()) {
        if (p->clase == Clase::Financiero)
            return ImporteFinanciero(p->n, campo);
        if (p->clase == Clase::Obras)
            return FilaObras(campo, p->n);
    }
    // A first year box forwards its year to its up-down.
    for (const BloqueAnyos &b : BloquesAnyos())
        if (campo == QLatin1String(b.caja) + QLatin1Char('1')) {
            // The guard is set around the forward so the handler that EstablecerPosicion runs
            // moves the block without storing the columns. A text that is not a number forwards 0.
            m_anyos.guardia = true;
            m_modelo.EstablecerPosicion(QLatin1String(b.contador), m_modelo.Texto(campo).toInt());
            m_anyos.guardia = false;
            return;
        }
    // Any remaining field is checked according to the handler named in its definition. A field
    // with no definition, or with another handler, gets no exit check.
    const DefinicionCampo *d = BuscarDefinicion(campo);
    if (!d)
        return;
    if (d->manejador == QLatin1String("ValidarFecha"))
        Fecha(campo);
    else if (d->manejador == QLatin1String("efaeatExit"))
        Certificado(campo);
    else if (d->manejador == QLatin1String("ValidarAnyo_1990_Actual"))
        AnyoEjercicio(campo);
}

// The flag is raised for the whole loop, and the destructor lowers it even if a Salida throws.
// While it is up, Rehusar keeps the loaded text instead of overwriting it.
void ReglasFormulario::SalidasDeCarga(const QStringList &campos)
{
    struct Conservar {
        bool &b;
        explicit Conservar(bool &bandera) : b(bandera) { b = true; }
        ~Conservar() { b = false; }
    } conservar(m_conservarRehusados);
    for (const QString &c : campos)
        Salida(c);
}

// `copia` is never null here, because Salida calls this only after a row matched. If several rows
// matched, the last one would be taken.
void ReglasFormulario::Copias(const QString &campo)
{
    const Copia *copia = nullptr;
    for (const Copia &c : kCopias)
        if (Lista(c.salidas).contains(campo))
            copia = &c;
    QString texto = m_modelo.Texto(campo);
    QString mensaje;
    // Failing checks clear `texto`, so the field and its copies are emptied before Rehusar shows
    // the message.
    switch (copia->control) {
    case Control::Ninguno: break;
    case Control::Nombre:
        // A loaded name is the document's own: the load only copies it.
        if (!m_cargando)
            texto = NormalizarNombreEmpresa(texto);
        break;
    case Control::CodigoPostal:
        if (!texto.isEmpty() && !ValidarCodigoPostal(texto)) {
            texto.clear();
            mensaje = L("El código postal ha de introducirse con cinco dígitos, por ejemplo 46001 o 03201");
        }
        break;
    case Control::Telefono:
    case Control::Movil:
    case Control::Fax:
        // Only the row for this control applies, and length is checked before the first digit. For
        // example, "512345678" as a telephone has nine digits but starts with 5, which is not in
        // "98", so it is cleared with the start message.
        for (const Telefono &t : kTelefonos) {
            if (t.control != copia->control || texto.isEmpty())
                continue;
            if (!ValidarTelefono(texto)) {
                texto.clear();
                mensaje = L(t.longitud);
            } else if (*t.primeros && !L(t.primeros).contains(texto[0])) {
                texto.clear();
                mensaje = L(t.inicio);
            }
        }
        break;
    case Control::Correo:
        if (!texto.isEmpty() && !ValidarCorreo(texto)) {
            texto.clear();
            mensaje = L("Debe indicar un correo electrónico válido. Por ejemplo: empresa@dominio.es");
        }
        break;
    // Fecha writes the field itself, possibly through Rehusar, so the result is read back and the
    // field is not written again; the copies take that result.
    case Control::Fecha:
        Fecha(campo);
        texto = m_modelo.Texto(campo);
        break;
    }
    if (copia->control != Control::Fecha)
        m_modelo.EstablecerTexto(campo, texto);
    for (const QString &c : Lista(copia->copias))
        m_modelo.EstablecerTexto(c, texto);
    if (!mensaje.isEmpty())
        Rehusar(campo, mensaje);
}

// An empty date is accepted. The answer is false only when the date was refused, which Certificado
// relies on.
bool ReglasFormulario::Fecha(const QString &campo)
{
    QString texto = m_modelo.Texto(campo);
    if (texto.isEmpty())
        return true;
    if (!EsFechaValida(texto, m_hoy)) {
        Rehusar(campo, L("Debe introducir una fecha válida (dd/mm/aaaa). Por ejemplo: 30/12/2000"));
        return false;
    }
    if (TextoAFecha(texto, m_hoy) > m_hoy) {
        Rehusar(campo, L("La fecha no debe ser posterior a la fecha de hoy."));
        return false;
    }
    m_modelo.EstablecerTexto(campo, texto);
    return true;
}

// A date counts as expired only if it lies more than six months before today. For example, with a
// date of 10/01 and today 15/07, 10/01 plus six months is 10/07, which is earlier, so the
// certificate is refused. A date exactly six months old passes.
void ReglasFormulario::Certificado(const QString &campo)
{
    if (!Fecha(campo) || m_modelo.Texto(campo).isEmpty())
        return;
    if (TextoAFecha(m_modelo.Texto(campo), m_hoy).addMonths(6) < m_hoy)
        Rehusar(campo, L("El certificado está caducado."));
}

// The message is shown directly, with the current year as upper bound. Rehusar is then called with
// no message of its own and only resets the field.
void ReglasFormulario::AnyoEjercicio(const QString &campo)
{
    const QString texto = m_modelo.Texto(campo);
    if (texto.isEmpty() || ValidarRango(texto, 1990, m_hoy.year()))
        return;
    m_interfaz().Informar(L("Debe introducir una año válido. Comprendido entre 1990 y ")
                          + QString::number(m_hoy.year()));
    Rehusar(campo, QString());
}

// Only Eanif of a company is checked as a CIF; Erepnif, and Eanif of an individual, are checked as
// NIF or NIE. A valid, non-empty Eanif is also spread to the LNIF fields.
void ReglasFormulario::Nif(const QString &campo)
{
    QString texto = m_modelo.Texto(campo);
    const bool cif = campo == QLatin1String("Eanif") && EmpresaSocial();
    const bool valido = cif ? ValidarCIF(texto) : ValidarNIFNIE(texto);
    if (!valido) {
        Rehusar(campo, cif ? L("Debe introducir un CIF válido.") : L("Debe indicar un NIF o NIE válido."));
        return;
    }
    m_modelo.EstablecerTexto(campo, texto);
    if (campo == QLatin1String("Eanif") && !texto.isEmpty())
        PonerNIF(texto);
}

// Writes the same NIF into the sixteen fields LNIF4 to LNIF19.
void ReglasFormulario::PonerNIF(const QString &nif)
{
    for (int k = 4; k <= 19; ++k)
        m_modelo.EstablecerTexto(N("LNIF", k), nif);
}

// An empty field answers false and is left unchanged. An unreadable amount raises the euro
// warning, and both unreadable and invalid amounts are reset to "0" through Rehusar.
bool ReglasFormulario::ComprobarImporte(const QString &campo)
{
    QString texto = m_modelo.Texto(campo);
    if (texto.isEmpty())
        return false;
    // A text with points that are not thousands points is refused, never read as another number.
    bool valido = LeerImporte(texto).has_value();
    if (!valido)
        Avisar(kAvisoEuros);
    else
        valido = ValidarEuros(texto);
    if (valido)
        m_modelo.EstablecerTexto(campo, texto);
    else
        Rehusar(campo, QString(), QStringLiteral("0"));
    return valido;
}

// The total is recomputed even when the amount was refused, since Rehusar has just written "0".
void ReglasFormulario::ImporteFinanciero(int columna, const QString &campo)
{
    ComprobarImporte(campo);
    // Valid or set to "0": the total follows the field either way.
    (void)columna;
    TotalesFondos();
}

// Each column total is an integer text of the sum of its three terms. For example, terms "1.000",
// "" and "500" give "1500" in the integer form RealATextoEntero produces.
void ReglasFormulario::TotalesFondos()
{
    for (int n = 1; n <= 3; ++n) {
        // Empty terms count 0, so an empty column totals "0".
        m_modelo.EstablecerTexto(N("Etotfon", n), RealATextoEntero(SumarCampos(m_modelo, TerminosTotal(n))));
    }
}

// An empty works field needs no check but still changes the row total and the year sums.
void ReglasFormulario::FilaObras(const QString &campo, int fila)
{
    if (!m_modelo.Texto(campo).isEmpty())
        ComprobarImporte(campo);
    (void)fila;
    TotalesObras();
}

// The row totals are written first, because the third grand total sums the row totals over the
// years together with the other two columns.
void ReglasFormulario::TotalesObras()
{
    for (int n = 1; n <= 5; ++n) {
        // Empty fields count 0, so an empty row totals "0".
        const QStringList par{N("Eadmon", n), N("Eparticular", n)};
        m_modelo.EstablecerTexto(N("Etotal", n), RealATextoEntero(SumarCampos(m_modelo, par)));
    }
    const bool obras = Obras();
    m_modelo.EstablecerTexto(QStringLiteral("Etotaleuros1"),
                             RealATextoEntero(SumarPorAnyos(m_modelo, QStringLiteral("Eadmon"), obras)));
    m_modelo.EstablecerTexto(QStringLiteral("Etotaleuros2"),
                             RealATextoEntero(SumarPorAnyos(m_modelo, QStringLiteral("Eparticular"), obras)));
    m_modelo.EstablecerTexto(QStringLiteral("Etotaleuros3"),
                             RealATextoEntero(SumarPorAnyos(m_modelo, QStringLiteral("etotal"), obras)));
}

// Three year labels start at the reference year y0, counted against the current year. If y0 is
// last year, only Eanomed1 is filled and the third cell of each Spadmin row is cleared. If y0 is
// two years back, Eanomed2 is y0+1. If y0 is earlier still, Eanomed3 is y0+2. Eobreros is the
// integer third of the three column sums: sums 10, 11 and 11 give 32/3 = 10. The answer is always
// true, so UDEanomed1 always takes the year.
bool ReglasFormulario::PromedioPersonal(int y0)
{
    const QString tabla = QStringLiteral("Spadmin");
    const int actual = m_hoy.year();
    LoteCambios lote(m_modelo);
    m_modelo.EstablecerTexto(QStringLiteral("Eanomed1"), QString::number(y0));
    m_modelo.EstablecerTexto(QStringLiteral("Eanomed2"), QString());
    m_modelo.EstablecerTexto(QStringLiteral("Eanomed3"), QString());
    if (y0 == actual - 1) {
        QList<QStringList> celdas = m_modelo.Celdas(tabla);
        for (QStringList &fila : celdas)
            if (fila.size() > 2)
                fila[2].clear();
        m_modelo.EstablecerCeldas(tabla, celdas);
    } else if (y0 < actual - 1) {
        m_modelo.EstablecerTexto(QStringLiteral("Eanomed2"), QString::number(y0 + 1));
        if (y0 < actual - 2)
            m_modelo.EstablecerTexto(QStringLiteral("Eanomed3"), QString::number(y0 + 2));
    }
    qint64 total = 0;
    for (int k = 1; k <= 3; ++k) {
        const auto suma = static_cast<qint64>(SumarColumna(m_modelo, tabla, k));
        m_modelo.EstablecerTexto(N("Etotmed", k), QString::number(suma));
        total += suma;
    }
    m_modelo.EstablecerTexto(QStringLiteral("Eobreros"), QString::number(total / 3));
    return true;
}

// An empty field becomes zero with two decimals. A value the validator accepts is written back as
// the validator left it, and anything else is refused with the positive-amount message.
void ReglasFormulario::Obreros()
{
    const QString campo = QStringLiteral("Eobreros");
    QString texto = m_modelo.Texto(campo);
    if (texto.isEmpty()) {
        m_modelo.EstablecerTexto(campo, RealATextoDosDecimales(0));
        return;
    }
    // The validator takes its own form back ("1.234,50"), so a shown value stays accepted.
    if (ValidarEurosPositivos(texto)) {
        m_modelo.EstablecerTexto(campo, texto);
        return;
    }
    Rehusar(campo, L("Debe indicar una cantidad positiva con dos decimales."));
}

// Stops at the first edit field flagged as an amount whose non-blank text cannot be read, and
// throws ErrorVelmoran naming the text and the field's label. Empty or blank amounts pass.
void ReglasFormulario::ComprobarAntesDeGuardar() const
{
    for (const EstadoCampo &c : m_modelo.Campos()) {
        const DefinicionCampo &d = *c.definicion;
        if (d.tipo != TipoCampo::Edicion || !(d.banderas & kImporte) || c.texto.trimmed().isEmpty())
            continue;
        if (!LeerImporte(c.texto))
            throw ErrorVelmoran(QStringLiteral("El importe «%1» de «%2» no se puede leer como una cantidad en euros "
                                               "(por ejemplo 1.234,56). Corríjalo antes de guardar.")
                                    .arg(c.texto, d.rotulo));
    }
}

// ---- changes and picks

void ReglasFormulario::Eleccion(const QString &campo)
{
    // A loaded AB pick leaves the field states as AlCambiar and the load set them, without running
    // ABChange.
    if (campo == QLatin1String("AB") && !m_cargando)
        ABChange();
}

// For a company, the registry fields and their date buttons are enabled. For an individual they
// are disabled after a confirmation, and only if any of them holds text. Refusing that
// confirmation puts AB back to index 1 and returns before anything is cleared.
void ReglasFormulario::ABChange()
{
    const QStringList registro = Lista(kRegistro);
    if (EmpresaSocial()) {
        QStringList todos = registro;
        todos << QStringLiteral("Efechaini") << QStringLiteral("Ecasocial") << QStringLiteral("Ereservas")
              << QStringLiteral("Encomercial") << QStringLiteral("BEfechains") << QStringLiteral("BEfechaini");
        for (const QString &c : todos)
            HabilitarControl(m_modelo, &m_interfaz(), c, false);
    } else {
        QStringList llenos = registro;
        llenos << QStringLiteral("Efechaini") << QStringLiteral("Ecasocial") << QStringLiteral("Encomercial");
        bool alguno = false;
        for (const QString &c : llenos)
            alguno = alguno || !m_modelo.Texto(c).isEmpty();
        if (alguno && !m_cargando
            && !m_interfaz().Confirmar(L("Los datos juridicos de la empresa se perderán. ¿Desea continuar?"))) {
            m_modelo.EstablecerIndice(QStringLiteral("AB"), 1);
            return;
        }
        QStringList quitar = registro;
        quitar << QStringLiteral("Ecasocial") << QStringLiteral("Ereservas") << QStringLiteral("Encomercial")
               << QStringLiteral("BEfechains");
        for (const QString &c : quitar)
            DeshabilitarControl(m_modelo, c);
    }
    // Outside a load the NIF and Einicio are emptied, since a CIF and an individual's NIF do not
    // carry over. Eafax is emptied in every case.
    if (!m_cargando) {
        m_modelo.EstablecerTexto(QStringLiteral("Eanif"), QString());
        m_modelo.EstablecerTexto(QStringLiteral("Einicio"), QString()); // a loaded value is kept
    }
    m_modelo.EstablecerTexto(QStringLiteral("Eafax"), QString());
    // Leaving each field again reruns its copy row, so the name is renormalized and the address
    // fields are rechecked and recopied.
    for (const char *c : {"Enombre", "Edomicilio", "Epoblacion", "Ecp", "Etelf", "Emovil", "Efax", "Ecorreoe"})
        Salida(QLatin1String(c));
}

// Picking Rorgano index 4 enables Eotroorg, with focus only when interactive and not loading.
// Exactly one organo box is checked: index 0 checks organo1 and index 4 checks organo5, while an
// index outside 0..4 checks none.
void ReglasFormulario::AlCambiar(const QString &campo, Aspecto aspecto)
{
    if (aspecto == Aspecto::Marcado)
        return CasillaCambiada(campo);
    if (aspecto == Aspecto::Indice && campo == QLatin1String("Rorgano")) {
        const int k = m_modelo.Indice(campo);
        if (k == 4)
            HabilitarControl(m_modelo, &m_interfaz(), QStringLiteral("Eotroorg"), m_interactivo() && !m_cargando);
        else
            DeshabilitarControl(m_modelo, QStringLiteral("Eotroorg"));
        for (int i = 1; i <= 5; ++i)
            Marcar(N("organo", i), i == k + 1);
        return;
    }
    // Only a non-empty text in a positioned field matters. Typing one amount fills its column's
    // empty fields with "0", and typing a row total updates the grand total Etotaleuros3.
    if (aspecto != Aspecto::Texto || m_modelo.Texto(campo).isEmpty())
        return;
    const auto p = Posiciones().constFind(campo);
    if (p == Posiciones().constEnd())
        return;
    switch (p->clase) {
    case Clase::Financiero: RellenarCeros(CamposFinancieros(p->n)); break;
    case Clase::Negocio: RellenarCeros({N("Eingresos", p->n), N("Eobrassub", p->n)}); break;
    case Clase::TotalObras:
        m_modelo.EstablecerTexto(QStringLiteral("Etotaleuros3"),
                                 RealATextoEntero(SumarPorAnyos(m_modelo, QStringLiteral("etotal"), Obras())));
        break;
    case Clase::Obras: break;
    }
}

// Only empty fields are filled, so amounts already typed stay as they are.
void ReglasFormulario::RellenarCeros(const QStringList &campos)
{
    for (const QString &c : campos)
        if (m_modelo.Texto(c).isEmpty())
            m_modelo.EstablecerTexto(c, QStringLiteral("0"));
}

// Ties run only outside a load. Group enabling runs always, so a loaded file still gets its groups
// enabled or disabled.
void ReglasFormulario::CasillaCambiada(const QString &campo)
{
    const bool marcado = m_modelo.Marcado(campo);
    const bool foco = m_interactivo() && !m_cargando;
    // The answers of a loaded file are taken as read: ties would overwrite values read later.
    if (!m_cargando)
        for (const Lazo &l : kLazos)
            if (campo == QLatin1String(l.casilla)) {
                for (const QString &c : Lista(l.opuestas))
                    Marcar(c, !marcado);
                for (const QString &c : Lista(l.mismas))
                    Marcar(c, marcado);
            }
    for (const Grupo &g : kGrupos) {
        if (campo != QLatin1String(g.casilla))
            continue;
        const QStringList grupo = Lista(g.grupo);
        // With `inverso` false, checking enables the group; with `inverso` true, unchecking does.
        // Only the first control of the group gets the focus.
        if (marcado != g.inverso) {
            for (qsizetype i = 0; i < grupo.size(); ++i)
                HabilitarControl(m_modelo, &m_interfaz(), grupo[i], i == 0 && foco);
        } else {
            for (const QString &c : grupo)
                DeshabilitarControl(m_modelo, c);
            for (const QString &c : Lista(g.desmarcar))
                Marcar(c, false);
        }
    }
    const bool social = EmpresaSocial();
    // Ccanuales, Ccanuales2 and Ccseguro are exclusive, and checking one unchecks the others
    // outside a load. Ccanuales is refused for an individual and Ccanuales2 or Ccseguro for a
    // company, each with a message. A loaded file keeps its checked boxes and only enables their
    // panels.
    if (campo == QLatin1String("Ccanuales")) {
        if (!marcado) {
            DeshabilitarControl(m_modelo, QStringLiteral("Pcanuales"));
        } else if (social || m_cargando) {
            HabilitarControl(m_modelo, &m_interfaz(), QStringLiteral("Pcanuales"), foco);
            if (!m_cargando) {
                Marcar(QStringLiteral("Ccanuales2"), false);
                Marcar(QStringLiteral("Ccseguro"), false);
            }
        } else {
            m_interfaz().Informar(L("No es posible marcar esta opción al tratarse de un empresario individual"));
            Marcar(campo, false);
        }
    } else if (campo == QLatin1String("Ccanuales2") || campo == QLatin1String("Ccseguro")) {
        const bool panel = campo == QLatin1String("Ccanuales2");
        if (!marcado) {
            if (panel)
                DeshabilitarControl(m_modelo, QStringLiteral("Pcanuales2"));
        } else if (social && !m_cargando) {
            m_interfaz().Informar(L("No es posible marcar esta opción al tratarse de una empresa social"));
            Marcar(campo, false);
        } else {
            if (panel)
                HabilitarControl(m_modelo, &m_interfaz(), QStringLiteral("Pcanuales2"), foco);
            if (!m_cargando) {
                Marcar(QStringLiteral("Ccanuales"), false);
                Marcar(panel ? QStringLiteral("Ccseguro") : QStringLiteral("Ccanuales2"), false);
            }
        }
    }
}

// Delegates to AjustarFormularioTrasCarga, passing this object as the rules so the load adjustment
// can call back into them.
void ReglasFormulario::AjustarTrasCarga(const QString &versionform)
{
    AjustarFormularioTrasCarga(m_modelo, *this, versionform);
}
