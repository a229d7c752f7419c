// Writing direction of the document mapping: the whole document from the form model.
#include "MapeoComun.h"
#include "MapeoSolicitud.h"

#include "common/Error.h"
#include "common/IniCifrado.h"
#include "formulario/FormModel.h"
#include "validadores/ErrorConversion.h"
#include "validadores/Fechas.h"
#include "validadores/Numeros.h"

#include <QHash>

using namespace mapeo;

namespace {

// Written as every coddivisa child, and as the addivisa, padivisa and todivisa children of obras
// rows. The form has no control for any of them, so every row gets this same constant.
const QString kUno = QStringLiteral("1");

// Turns the form model into a document. It holds references to the model and to the machine
// catalogue, so both must outlive it. It computes the works/services choice once, and each section
// helper reads it.
class Escritor {
public:
    // obras is true only when the text of Etiposol is exactly "O". Any other value, empty
    // included, selects the services layout: year slots 3..5, three ptecnico rows and tipo "S".
    Escritor(const FormModel &modelo, const LectorIni &catalogo)
        : m(modelo), maquinas(catalogo), obras(modelo.Texto(QStringLiteral("Etiposol")) == QLatin1String("O"))
    {
    }

    // Scalars are written before CrearSecciones, and then each section is filled in this fixed
    // sequence. Every helper only appends rows to the section it is handed, or sets values on it.
    void Escribir(TXMLSolicitudType &solicitud)
    {
        TXMLSoliType soli = IniciarEscritura(solicitud);
        // The unqualified call finds the member Escalares(), which returns a hash keyed by element
        // name. The table of scalars is reached explicitly as mapeo::Escalares() inside it.
        soli.EscribirEscalares(Escalares());
        soli.CrearSecciones();
        Grupos(soli.Get_lsubgrupo());
        Tabla(soli.Get_capital(), "capital");
        Iae(soli.Get_iae());
        Ctacotiza(soli.Get_ctacotiza());
        Tabla(soli.Get_escritura(), "escritura");
        Tabla(soli.Get_administra(), "administra");
        Orgadmon(soli.Get_orgadmon());
        Tabla(soli.Get_apoderado(), "apoderado");
        Tabla(soli.Get_direccion(), "direccion");
        Finanzas(soli.Get_finanzas());
        Finanzasb(soli.Get_finanzasb());
        Ptecnico(soli.Get_ptecnico());
        Tabla(soli.Get_padmin(), "padmin");
        Personal(soli.Get_personal());
        Tabla(soli.Get_personal_anexo(), "personal_anexo");
        Tabla(soli.Get_astecni(), "astecni");
        Maquinaria(soli.Get_maquinaria());
        Tabla(soli.Get_maquinaria_anexo(), "maquinaria_anexo");
        Malquiler(soli.Get_malquiler());
        Experiencia(soli.Get_experiencia());
        ExperienciaB(soli.Get_experiencia_B());
        Obras(soli.Get_obras());
    }

private:
    QString Txt(const QString &campo) const { return m.Texto(campo); }
    QString Txt(const char *prefijo, int n) const { return m.Texto(FormModel::Nombre(QLatin1String(prefijo), n)); }
    // Turns the form's decimal notation into the document's, for example 1.234,5 into 1234.5.
    QString Imp(const QString &texto) const { return DecimalFormularioAXML(texto); }
    // Always yields "S" or "N", never empty, so an unticked box is written as "N" and not left
    // out.
    QString Marca(const QString &campo) const { return m.Marcado(campo) ? QStringLiteral("S") : QStringLiteral("N"); }
    // Converts dd/mm/yyyy to yyyy-mm-dd. A conversion error becomes an ErrorVelmoran that names
    // the field's caption from its definition, or the raw control name when there is no definition
    // or its caption is empty. The save therefore stops at the first bad date.
    QString Fecha(const QString &texto, const QString &campo) const
    {
        try {
            return FechaFormularioAXML(texto);
        } catch (const ErrorConversion &) {
            const DefinicionCampo *d = BuscarDefinicion(campo);
            const QString donde = d && !d->rotulo.isEmpty() ? d->rotulo : campo;
            throw ErrorVelmoran(
                QStringLiteral("La fecha «%1» de «%2» no es válida. Corríjala antes de guardar.").arg(texto, donde));
        }
    }
    // Texto and Memo values go out unchanged. Marca never reaches this switch from the scalar
    // loop, because that loop branches to Marca() first.
    QString Valor(const QString &texto, Clase clase, const QString &campo) const
    {
        switch (clase) {
        case Clase::Fecha: return Fecha(texto, campo);
        case Clase::Importe: return Imp(texto);
        default: return texto;
        }
    }
    QString Celda(const char *tabla, int columna, int fila) const
    {
        return m.Celda(QLatin1String(tabla), columna, fila);
    }

    // QHash::insert replaces an existing key. For an element that is both set here and listed in
    // the table, the later insert wins: the fixed entries before the loop give way to the table,
    // and those after it override the table.
    QHash<QString, QString> Escalares() const
    {
        QHash<QString, QString> v;
        // The company layout is chosen when the AB index is 1. Every other index, 0 included,
        // takes the other layout.
        const bool empresa = m.Indice(QStringLiteral("AB")) == 1;
        v.insert(QStringLiteral("codsoli"), QString());
        v.insert(QStringLiteral("ab"), QString::number(m.Indice(QStringLiteral("AB"))));
        v.insert(QStringLiteral("fax"), Txt(QStringLiteral("Efax")));
        // Both sources go through Fecha(), so an invalid start date aborts the save. The error
        // names Efechaini or Einicio depending on the layout.
        v.insert(QStringLiteral("inicio"),
                 empresa ? Fecha(Txt(QStringLiteral("Efechaini")), QStringLiteral("Efechaini"))
                         : Fecha(Txt(QStringLiteral("Einicio")), QStringLiteral("Einicio")));
        v.insert(QStringLiteral("via"), Txt(QStringLiteral("Ctvia")));
        for (const Escalar &e : mapeo::Escalares()) {
            // soloEmpresa elements get no hash entry at all for a non-company. This is different
            // from being written empty.
            if (e.soloEmpresa && !empresa)
                continue;
            const QString control = QLatin1String(e.control);
            v.insert(QLatin1String(e.elemento),
                     e.clase == Clase::Marca ? Marca(control) : Valor(Txt(control), e.clase, control));
        }
        // Each question has a Yes box Csoli<n> and a No box Csoli<n>N. The element is written only
        // when one of the two is ticked, and its value follows the Yes box alone. For example,
        // with only Csoli2N ticked, jsca gets "N". With neither ticked, jsca is left out.
        for (int n = 1; n <= 4; ++n) {
            const QString si = FormModel::Nombre(QStringLiteral("Csoli"), n);
            static const char *const kPreguntas[] = {"prvez", "jsca", "age", "aca"};
            if (m.Marcado(si) || m.Marcado(si + QLatin1Char('N')))
                v.insert(QLatin1String(kPreguntas[n - 1]), Marca(si));
        }
        // clasif is written as "S" whatever the Cclasi box holds. The read side still sets Cclasi
        // from it.
        v.insert(QStringLiteral("clasif"), QStringLiteral("S"));
        v.insert(QStringLiteral("canuales"), Marca(QStringLiteral("Ccanuales")));
        v.insert(QStringLiteral("canuales2"), Marca(QStringLiteral("Ccanuales2")));
        v.insert(QStringLiteral("autorizajunta"), Marca(QStringLiteral("Cautorizajunta")));
        for (int n = 1; n <= 3; ++n)
            v.insert(QStringLiteral("autorizajunta%1").arg(n), Marca(QStringLiteral("Cautorizajunta%1").arg(n)));
        // A company writes Ecuan1 and Ecuan2. Otherwise Ecuan3 feeds cuan1 and cuan2 is written
        // empty.
        v.insert(QStringLiteral("cuan1"), Txt("Ecuan", empresa ? 1 : 3));
        v.insert(QStringLiteral("cuan2"), empresa ? Txt("Ecuan", 2) : QString());
        // The element holds the list index plus one, for example index 4 becomes "5". The read
        // side subtracts the one again.
        v.insert(QStringLiteral("codorg"), QString::number(m.Indice(QStringLiteral("Rorgano")) + 1));
        return v;
    }

    // A row just added, from values by element name; children not named are written empty, all in the
    // row's written order.
    using Valores = std::vector<std::pair<QString, QString>>;
    // Children are produced in Fila::Campos() order, whatever order valores has. For each child
    // the first pair with a matching name wins. Names in valores that are not among the row's
    // children are ignored.
    template <class Fila>
    static void LlenarFila(Fila fila, const Valores &valores)
    {
        NodoXML &nodo = fila.Nodo();
        for (const QString &campo : Fila::Campos()) {
            QString texto;
            for (const auto &[nombre, valor] : valores)
                if (nombre == campo) {
                    texto = valor;
                    break;
                }
            // The "\r\n" pairs are replaced before lone '\r', so a pair becomes one newline, not
            // two. For example "a\r\nb\rc" becomes "a\nb\nc".
            if (texto.contains(u'\r')) {
                texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                texto.replace(u'\r', u'\n');
            }
            nodo.Anadir(campo)->FijarTexto(std::move(texto));
        }
    }

    // Group rows are interleaved across the six grids Sgrupos1..6: row 0 of grids 1 to 6, then row
    // 1 of each, and so on. Writing stops at the first empty group cell anywhere. For example, if
    // all of row 0 is filled and grid 1 row 1 is filled but grid 2 row 1 is empty, seven rows are
    // written. Everything after the gap is dropped. The read side spreads rows back with the same
    // k%6 rule.
    void Grupos(TXMLLsubgrupoType seccion) const
    {
        const QString tipo = obras ? QStringLiteral("O") : QStringLiteral("S");
        for (int fila = 0;; ++fila)
            for (int g = 1; g <= 6; ++g) {
                const QString tabla = FormModel::Nombre(QStringLiteral("Sgrupos"), g);
                const QString grupo = m.Celda(tabla, 0, fila);
                if (grupo.isEmpty())
                    return;
                LlenarFila(seccion.Add(),
                           {{QStringLiteral("tipo"), tipo},
                            {QStringLiteral("codgrupo"), grupo},
                            {QStringLiteral("codsubgr"), m.Celda(tabla, 1, fila)}});
            }
    }

    // A row counts as used depending on the table's FilaUsada policy. PrimeraColumna checks cell
    // 0. AlgunaColumna checks only the columns mapped to elements. AlgunaCelda checks every cell
    // of the row, mapped or not.
    static bool FilaUsada(const FormModel &m, const mapeo::Tabla &t, int fila)
    {
        const QString tabla = QLatin1String(t.tabla);
        switch (t.usada) {
        case FilaUsada::PrimeraColumna: return !m.Celda(tabla, 0, fila).isEmpty();
        case FilaUsada::AlgunaColumna:
            for (const Columna &c : t.columnas)
                if (!m.Celda(tabla, c.columna, fila).isEmpty())
                    return true;
            return false;
        case FilaUsada::AlgunaCelda:
            for (const QString &celda : m.Campo(tabla).celdas[fila])
                if (!celda.isEmpty())
                    return true;
            return false;
        }
        // Reached only for a value outside the three enumerators.
        return false;
    }

    // The table's entry is looked up by section name, and the last match wins. The pointer is
    // dereferenced without a check, so nombre must be listed in Tablas(). Unused rows are skipped,
    // so blank rows inside the grid vanish and the rows after them move up on the next load.
    template <class Coleccion>
    void Tabla(Coleccion seccion, const char *nombre) const
    {
        const mapeo::Tabla *t = nullptr;
        for (const mapeo::Tabla &x : Tablas())
            if (qstrcmp(x.seccion, nombre) == 0)
                t = &x;
        const QString tabla = QLatin1String(t->tabla);
        const int filas = m.Filas(tabla);
        for (int f = 0; f < filas; ++f) {
            if (!FilaUsada(m, *t, f))
                continue;
            Valores valores;
            for (const Columna &c : t->columnas)
                valores.emplace_back(QLatin1String(c.elemento), Valor(m.Celda(tabla, c.columna, f), c.clase, tabla));
            LlenarFila(seccion.Add(), valores);
        }
    }

    void Iae(TXMLIaeType seccion) const
    {
        // With the master Calta box unticked, nothing is written, even if the numbered rows hold
        // data.
        if (!m.Marcado(QStringLiteral("Calta")))
            return;
        // Only rows whose Calta<n> box is ticked are written, in order. The reader numbers them by
        // position, so ticking rows 2 and 4 comes back as rows 1 and 2.
        for (int n = 1; n <= 5; ++n) {
            if (!m.Marcado(FormModel::Nombre(QStringLiteral("Calta"), n)))
                continue;
            const QString fecha = FormModel::Nombre(QStringLiteral("Efalta"), n);
            LlenarFila(seccion.Add(),
                       {{QStringLiteral("epigrafe"), Txt("Eepigrafe", n)},
                        {QStringLiteral("fecha"), Fecha(Txt(fecha), fecha)},
                        {QStringLiteral("descripcion"), Txt("Edescripcion", n)}});
        }
    }

    void Ctacotiza(TXMLCtacotizaType seccion) const
    {
        if (!m.Marcado(QStringLiteral("Cccotizacion")))
            return;
        for (int n = 1; n <= 5; ++n) {
            const QString del = FormModel::Nombre(QStringLiteral("Efinf"), n);
            const QString al = del + QStringLiteral("fin");
            const QString cuenta = Txt("Encc", n);
            // A row is skipped only when the account and both dates are empty. If any one of the
            // three is set, all three are written, and the dates must be valid.
            if (cuenta.isEmpty() && Txt(del).isEmpty() && Txt(al).isEmpty())
                continue;
            LlenarFila(seccion.Add(),
                       {{QStringLiteral("numcta"), cuenta},
                        {QStringLiteral("del"), Fecha(Txt(del), del)},
                        {QStringLiteral("al"), Fecha(Txt(al), al)}});
        }
    }

    void Orgadmon(TXMLOrgadmonType seccion) const
    {
        // The free-text organ is written only for index 4, the fifth option, which the writer
        // stores as codorg "5".
        if (m.Indice(QStringLiteral("Rorgano")) != 4)
            return;
        // reg_orgadmon is reached with a getter, not Add(), so the section holds at most this one
        // row.
        LlenarFila(seccion.Get_reg_orgadmon(), {{QStringLiteral("deorg"), Txt(QStringLiteral("Eotroorg"))}});
    }

    // Each year column 1..3 with a year becomes one row. It holds the year, the currency and the
    // twelve net-worth amounts, taken from the controls <prefix><n> of that same column.
    void Finanzas(TXMLFinanzasType seccion) const
    {
        for (int n = 1; n <= 3; ++n) {
            const QString ano = Txt("E3aano", n);
            if (ano.isEmpty())
                continue;
            Valores v{{QStringLiteral("ano"), ano}, {QStringLiteral("coddivisa"), kUno}};
            for (const FilaPatrimonio &f : FilasPatrimonio())
                v.emplace_back(QLatin1String(f.elemento), Imp(Txt(f.control, n)));
            LlenarFila(seccion.Add(), v);
        }
    }

    void Finanzasb(TXMLFinanzasbType seccion) const
    {
        for (int n = 1; n <= 3; ++n) {
            const QString ano = Txt("E3bano", n);
            if (ano.isEmpty())
                continue;
            LlenarFila(seccion.Add(),
                       {{QStringLiteral("ano"), ano},
                        {QStringLiteral("coddivisa"), kUno},
                        {QStringLiteral("ingresos"), Imp(Txt("Eingresos", n))},
                        {QStringLiteral("obrassub"), Imp(Txt("Eobrassub", n))}});
        }
    }

    void Ptecnico(TXMLPtecnicoType seccion) const
    {
        // These are fixed grupo/exper pairs, one per technical row. Services use only the first
        // three, for example (1,0), (1,5), (1,15). The rows are written even when the count boxes
        // are empty.
        static const char *const kEscalera[][2] = {{"1", "0"}, {"1", "5"}, {"1", "15"}, {"2", "0"}, {"2", "10"}};
        const int filas = obras ? 5 : 3;
        for (int n = 1; n <= filas; ++n)
            LlenarFila(seccion.Add(),
                       {{QStringLiteral("trabaj"), Txt("Enumtratc", n)},
                        {QStringLiteral("grupo"), QLatin1String(kEscalera[n - 1][0])},
                        {QStringLiteral("exper"), QLatin1String(kEscalera[n - 1][1])}});
    }

    void Personal(TXMLPersonalType p) const
    {
        // encargados and notecnicos exist only in the works layout. obreros and total are
        // converted as decimals.
        if (obras)
            p.Set_encargados(Txt(QStringLiteral("Eencargados")));
        p.Set_obreros(Imp(Txt(QStringLiteral("Eobreros"))));
        p.Set_total(Imp(Txt(QStringLiteral("totpersact"))));
        if (obras)
            p.Set_notecnicos(Txt(QStringLiteral("Enotecnicos")));
    }

    void Maquinaria(TXMLMaquinariaType seccion) const
    {
        const QString tabla = QStringLiteral("Smaquinaria");
        const int filas = m.Filas(tabla);
        for (int f = 0; f < filas; ++f) {
            const QString d = m.Celda(tabla, 0, f);
            // Rows with an empty description are not written.
            if (d.isEmpty())
                continue;
            // A description that PartirMaquina cannot split into codes is written with both codes
            // set to "-1" and the whole text as the model.
            QString tipo = QStringLiteral("-1"), subtipo = QStringLiteral("-1"), modelo = d;
            if (const std::optional<CodigosMaquina> c = PartirMaquina(d)) {
                // A catalogue machine keeps only its codes; a coded machine that the catalogue
                // does not (or no longer) hold keeps its codes and the text after them.
                tipo = c->tipo;
                subtipo = c->subtipo;
                // For example, "03.12.text" whose codes the catalogue holds gives codstmaq "03",
                // codtimaq "12" and an empty model. Unknown codes keep "text" so the read side can
                // rebuild it. Grid columns 4 and 5 are never written, because the read side
                // recomputes them.
                modelo = maquinas.Valor(c->tipo, c->subtipo).isEmpty() ? c->resto : QString();
            }
            LlenarFila(seccion.Add(),
                       {{QStringLiteral("codstmaq"), tipo},
                        {QStringLiteral("codtimaq"), subtipo},
                        {QStringLiteral("modelo"), modelo},
                        {QStringLiteral("unidades"), m.Celda(tabla, 1, f)},
                        {QStringLiteral("adquisicion"), Imp(m.Celda(tabla, 2, f))},
                        {QStringLiteral("actual"), Imp(m.Celda(tabla, 3, f))},
                        {QStringLiteral("coddivisa"), kUno}});
        }
    }

    void Malquiler(TXMLMalquilerType seccion) const
    {
        const QString tabla = QStringLiteral("Smateriales");
        const int filas = m.Filas(tabla);
        const Ranuras r = RanurasQuinquenio(obras);
        // Each year slot with a year becomes one row. Its details are the Smateriales rows whose
        // column 0 equals that year text exactly. A material row whose year matches no slot is not
        // written.
        for (int n = r.primera; n <= r.ultima; ++n) {
            const QString ano = Txt("E5bano", n);
            if (ano.isEmpty())
                continue;
            TXMLReg_malquilerType fila = seccion.Add();
            LlenarFila(fila,
                       {{QStringLiteral("ano"), ano},
                        {QStringLiteral("alquiler"), Imp(Txt("Ealquiler", n))},
                        {QStringLiteral("coddivisa"), kUno}});
            // LlenarFila has already set the parent's coddivisa, so Get_coddivisa() copies that
            // value into each detail row.
            TXMLLmalquilerType detalle = fila.Get_lmalquiler();
            for (int f = 0; f < filas; ++f) {
                if (m.Celda(tabla, 0, f) != ano)
                    continue;
                LlenarFila(detalle.Add(),
                           {{QStringLiteral("empresa"), m.Celda(tabla, 1, f)},
                            {QStringLiteral("importe"), Imp(m.Celda(tabla, 2, f))},
                            {QStringLiteral("coddivisa"), fila.Get_coddivisa()},
                            {QStringLiteral("tipo"), m.Celda(tabla, 3, f)},
                            {QStringLiteral("unidades"), m.Celda(tabla, 4, f)}});
            }
        }
    }

    void Experiencia(TXMLExperienciaType seccion) const
    {
        const QString tabla = QStringLiteral("Sexperiencia");
        const int filas = m.Filas(tabla);
        const Ranuras r = RanurasQuinquenio(obras);
        const QString tipo = obras ? QStringLiteral("O") : QStringLiteral("S");
        // A grid row with an empty column 0 (cert) is skipped.
        for (int f = 0; f < filas; ++f) {
            if (m.Celda(tabla, 0, f).isEmpty())
                continue;
            TXMLReg_experienciaType fila = seccion.Add();
            LlenarFila(fila,
                       {{QStringLiteral("tipo"), tipo},
                        {QStringLiteral("codgrupo"), m.Celda(tabla, 1, f)},
                        {QStringLiteral("codsubgr"), m.Celda(tabla, 2, f)},
                        {QStringLiteral("obras"), m.Celda(tabla, 3, f)},
                        {QStringLiteral("entidad"), m.Celda(tabla, 4, f)},
                        {QStringLiteral("importe"), Imp(m.Celda(tabla, 5, f))},
                        {QStringLiteral("coddivisa"), kUno},
                        {QStringLiteral("cert"), m.Celda(tabla, 0, f)},
                        {QStringLiteral("imp_trabajos"), m.Celda(tabla, 6, f)},
                        {QStringLiteral("dur_trabajos"), m.Celda(tabla, 7, f)},
                        {QStringLiteral("imp_anual"), m.Celda(tabla, 8, f)}});
            TXMLLexperienciaType anyos = fila.Get_lexperiencia();
            // The yearly amount for slot n is read from column 8+n. Services use slots 3..5, so
            // columns 11..13; works use columns 9..13. codlexp stores the slot number, which the
            // reader maps back through RanurasPorCodigo. A slot with no year in E6aano<n> is
            // skipped for every row.
            for (int n = r.primera; n <= r.ultima; ++n) {
                const QString ano = Txt("E6aano", n);
                if (ano.isEmpty())
                    continue;
                LlenarFila(anyos.Add(),
                           {{QStringLiteral("codlexp"), QString::number(n)},
                            {QStringLiteral("ano"), ano},
                            {QStringLiteral("importe"), Imp(m.Celda(tabla, 8 + n, f))},
                            {QStringLiteral("coddivisa"), kUno}});
            }
        }
    }

    void ExperienciaB(TXMLExperiencia_BType seccion) const
    {
        const QString tabla = QStringLiteral("Stexperiencia");
        const int filas = m.Filas(tabla);
        const Ranuras r = RanurasQuinquenio(obras);
        // Here column 0 is the group code, so rows without a group are skipped.
        for (int f = 0; f < filas; ++f) {
            if (m.Celda(tabla, 0, f).isEmpty())
                continue;
            TXMLReg_experiencia_BType fila = seccion.Add();
            LlenarFila(fila,
                       {{QStringLiteral("codgrupo"), m.Celda(tabla, 0, f)},
                        {QStringLiteral("codsubgr"), m.Celda(tabla, 1, f)},
                        {QStringLiteral("max_anual"), m.Celda(tabla, 7, f)}});
            TXMLLexperiencia_BType anyos = fila.Get_lexperiencia_B();
            // For slot n, importe comes from column n+1, cert_implicados from n+7 and
            // max_ponderado from n+12. For example, slot 3 reads columns 4, 10 and 15. Across
            // slots 1..5 these ranges do not overlap each other or column 7.
            for (int n = r.primera; n <= r.ultima; ++n) {
                const QString ano = Txt("E6aano", n);
                if (ano.isEmpty())
                    continue;
                LlenarFila(anyos.Add(),
                           {{QStringLiteral("ano"), ano},
                            {QStringLiteral("importe"), Imp(m.Celda(tabla, n + 1, f))},
                            {QStringLiteral("cert_implicados"), m.Celda(tabla, n + 7, f)},
                            {QStringLiteral("max_ponderado"), m.Celda(tabla, n + 12, f)}});
            }
        }
    }

    void Obras(TXMLObrasType seccion) const
    {
        const Ranuras r = RanurasQuinquenio(obras);
        // Each year slot with an E6bano year becomes one row with its three amounts and the three
        // currency children.
        for (int n = r.primera; n <= r.ultima; ++n) {
            const QString ano = Txt("E6bano", n);
            if (ano.isEmpty())
                continue;
            LlenarFila(seccion.Add(),
                       {{QStringLiteral("ano"), ano},
                        {QStringLiteral("admon"), Imp(Txt("Eadmon", n))},
                        {QStringLiteral("particular"), Imp(Txt("Eparticular", n))},
                        {QStringLiteral("total"), Imp(Txt("Etotal", n))},
                        {QStringLiteral("addivisa"), kUno},
                        {QStringLiteral("padivisa"), kUno},
                        {QStringLiteral("todivisa"), kUno}});
        }
    }

    const FormModel &m;
    const LectorIni &maquinas;
    const bool obras;
};

} // namespace

// A catalogue passed in by the caller is used as it is. Only when none is given is "maquinas"
// loaded here and handed to LiberarIni after writing. If writing throws on a bad date, the
// unique_ptr still frees the loaded catalogue as the stack unwinds.
void FormularioASolicitud(const FormModel &modelo, TXMLSolicitudType &solicitud, const LectorIni *maquinas)
{
    std::unique_ptr<LectorIni> propio;
    if (!maquinas) {
        propio = CargarIni(QStringLiteral("maquinas"));
        maquinas = propio.get();
    }
    Escritor(modelo, *maquinas).Escribir(solicitud);
    LiberarIni(propio);
}
