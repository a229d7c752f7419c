#include "Experiencia.h"

#include "FormModel.h"

#include "common/Error.h"
#include "common/Mensajes.h"
#include "validadores/Numeros.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const QString kResumen = QStringLiteral("Stexperiencia");

constexpr int kColGrupo = 1;
constexpr int kColSubgrupo = 2;
constexpr int kColAnual = 8;
constexpr int kColumnasResumen = 19;

struct Par {
    QString grupo, subgrupo;
    bool operator==(const Par &) const = default;
};

size_t qHash(const Par &p, size_t semilla = 0) { return qHashMulti(semilla, p.grupo, p.subgrupo); }

// One row of Stexperiencia while it is built.
struct Agregado {
    Par par;
    double maximoAnual = 0; // the largest annual amount of the pair's rows
    std::array<QString, kAnyosExperiencia> textos; // the yearly sums as the table shows them
    std::array<double, kAnyosExperiencia> sumas{};
    std::array<int, kAnyosExperiencia> cuentas{}; // rows with an amount other than 0 in the year
};

QString Celda(const QStringList &fila, int columna) { return columna < fila.size() ? fila[columna] : QString(); }

// An amount of the table; empty counts 0. An amount that cannot be read stops the check.
double Importe(const QString &texto, int fila, int columna)
{
    if (texto.trimmed().isEmpty())
        return 0;
    if (const std::optional<double> valor = LeerReal(texto))
        return *valor;
    throw ErrorVelmoran(QStringLiteral("El importe «%1» de la fila %2, columna %3, de la tabla de experiencia no "
                                       "es un número válido.")
                            .arg(texto)
                            .arg(fila + 1)
                            .arg(columna + 1));
}

bool SinPar(const QStringList &fila) { return Celda(fila, kColGrupo).isEmpty() && Celda(fila, kColSubgrupo).isEmpty(); }

// The pairs of the table in order of first appearance, with their sums, counts and largest
// annual amount: one pass instead of a scan of the whole table per row.
std::vector<Agregado> Agregar(const QList<QStringList> &filas)
{
    std::vector<Agregado> pares;
    QHash<Par, size_t> indice;
    for (int f = 0; f < filas.size(); ++f) {
        const QStringList &fila = filas[f];
        if (SinPar(fila))
            continue; // the blank row of an empty table
        const Par par{Celda(fila, kColGrupo), Celda(fila, kColSubgrupo)};
        const double anual = Importe(Celda(fila, kColAnual), f, kColAnual);
        auto it = indice.constFind(par);
        if (it == indice.constEnd()) {
            Agregado nuevo;
            nuevo.par = par;
            nuevo.maximoAnual = anual;
            for (int k = 0; k < kAnyosExperiencia; ++k) {
                const QString texto = Celda(fila, kColumnaPrimerAnyoExperiencia + k);
                const double v = Importe(texto, f, kColumnaPrimerAnyoExperiencia + k);
                nuevo.textos[k] = texto; // the first row's cell as it is
                nuevo.sumas[k] = v;
                nuevo.cuentas[k] = v != 0 ? 1 : 0;
            }
            indice.insert(par, pares.size());
            pares.push_back(std::move(nuevo));
            continue;
        }
        Agregado &a = pares[*it];
        a.maximoAnual = std::max(a.maximoAnual, anual);
        for (int k = 0; k < kAnyosExperiencia; ++k) {
            const QString texto = Celda(fila, kColumnaPrimerAnyoExperiencia + k);
            if (texto.isEmpty())
                continue;
            const double v = Importe(texto, f, kColumnaPrimerAnyoExperiencia + k);
            a.sumas[k] += v;
            a.textos[k] = RealATextoGeneral(a.sumas[k]);
            if (v != 0)
                ++a.cuentas[k];
        }
    }
    return pares;
}

// Services weigh a year's sum by the number of works: 1 whole, 2 at 90 %, 3 at 80 %, more at 70 %.
// The sum is taken as a whole number (64 bits) and the product kept exact in tenths.
QString Ponderado(double suma, int cuantas)
{
    const qint64 entero = static_cast<qint64>(std::llround(suma));
    const int decimos = cuantas == 1 ? 10 : cuantas == 2 ? 9 : cuantas == 3 ? 8 : 7;
    return RealATextoGeneral(static_cast<double>(entero * decimos) / 10.0);
}

// The year a column of the table stands for: the experience year box above it, else the
// reference year counted back from the last column.
QString AnyoColumna(const FormModel &modelo, int k)
{
    bool ok = false;
    const QString caja = modelo.Texto(FormModel::Nombre(QStringLiteral("E6aano"), k + 1)).trimmed();
    const int anyo = caja.toInt(&ok);
    if (ok)
        return QString::number(anyo);
    const int referencia = modelo.Texto(QStringLiteral("PBEdit1")).trimmed().toInt(&ok);
    return ok ? QString::number(referencia + k - (kAnyosExperiencia - 1)) : caja;
}

struct Resultado {
    QList<QStringList> filas;
    QStringList mensajes;
};

Resultado Resumir(const FormModel &modelo, const std::vector<Agregado> &pares)
{
    const bool obras = modelo.Texto(QStringLiteral("Etiposol")) == QLatin1String("O");
    const int primerAnyo = obras ? 0 : 2;
    const int limite = obras ? 6 : 4;
    Resultado r;
    r.filas.reserve(static_cast<qsizetype>(pares.size()));
    for (const Agregado &a : pares) {
        QStringList fila(kColumnasResumen);
        fila[0] = a.par.grupo;
        fila[1] = a.par.subgrupo;
        for (int k = 0; k < kAnyosExperiencia; ++k) {
            fila[2 + k] = a.textos[k];
            fila[8 + k] = QString::number(a.cuentas[k]);
        }
        fila[7] = RealATextoGeneral(a.maximoAnual);
        double maximo = 0;
        QString mensaje;
        for (int k = primerAnyo; k < kAnyosExperiencia; ++k) {
            double v = 0;
            if (obras) {
                fila[13 + k] = a.textos[k];
                v = a.sumas[k];
            } else if (a.cuentas[k] > 0) {
                fila[13 + k] = Ponderado(a.sumas[k], a.cuentas[k]);
                v = LeerReal(fila[13 + k]).value_or(0);
            }
            if (v <= maximo)
                continue;
            maximo = v;
            if (a.maximoAnual >= maximo)
                continue;
            if (a.cuentas[k] > limite) {
                fila[18] = QString::number(k + 1);
                mensaje
                    = QStringLiteral("Para el Grupo '%1', Subgrupo '%2' , se supera el máximo de %3 en el año %4.")
                          .arg(a.par.grupo, a.par.subgrupo,
                               obras ? QStringLiteral("6 obras") : QStringLiteral("4 trabjos"), AnyoColumna(modelo, k));
            } else {
                fila[18].clear();
                mensaje.clear();
            }
        }
        r.filas.append(fila);
        if (!mensaje.isEmpty())
            r.mensajes.append(mensaje);
    }
    return r;
}

} // namespace

double ImporteAnualMaximo(const FormModel &modelo, const QString &grupo, const QString &subgrupo)
{
    const QList<QStringList> &filas = modelo.Campo(kTablaExperiencia).celdas;
    double maximo = 0;
    bool hay = false;
    for (int f = 0; f < filas.size(); ++f) {
        const QStringList &fila = filas[f];
        if (Celda(fila, kColGrupo) != grupo || Celda(fila, kColSubgrupo) != subgrupo || SinPar(fila))
            continue;
        const double v = Importe(Celda(fila, kColAnual), f, kColAnual);
        maximo = hay ? std::max(maximo, v) : v;
        hay = true;
    }
    return maximo;
}

void ComprobarExperiencia(FormModel &modelo)
{
    // Everything is read and computed first, so an amount that cannot be read leaves the
    // working table as it was.
    const Resultado r = Resumir(modelo, Agregar(modelo.Campo(kTablaExperiencia).celdas));
    modelo.EstablecerCeldas(kResumen, r.filas);
    for (const QString &mensaje : r.mensajes)
        MostrarMensaje(mensaje, kMensajeInformacion);
}
