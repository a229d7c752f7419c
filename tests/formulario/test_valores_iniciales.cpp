// A blank application of either kind, opened as the editor opens it, shows every initial value
// the field catalogue documents, except the few the blank file itself sets.
#include "ApoyoPruebas.h"
#include "common/LectorIni.h"
#include "document/SolicitudEnBlanco.h"
#include "document/UXMLsolicitud.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/FormModel.h"
#include "formulario/MapeoSolicitud.h"

#include <QtTest>

namespace {

// What a blank file sets on purpose: the authorisation boxes clear, a company.
struct Excepcion {
    const char *campo;
    const char *valor; // "+"/"-" for a check box, else the text shown
};
const Excepcion kExcepciones[] = {
    {"Cautorizajunta", "-"},  {"Cautorizajunta1", "-"}, {"Cautorizajunta2", "-"},
    {"Cautorizajunta3", "-"}, {"AB", "Empresa social"},
};

// The value the catalogue documents for a field, as the model shows it; empty when it
// documents none that a blank application must show.
QString Documentado(const DefinicionCampo &d)
{
    for (const Excepcion &e : kExcepciones)
        if (d.nombre == QLatin1String(e.campo))
            return QString::fromUtf8(e.valor);
    switch (d.tipo) {
    case TipoCampo::Casilla: return (d.banderas & kMarcado) ? QStringLiteral("+") : QStringLiteral("-");
    case TipoCampo::Lista:
    case TipoCampo::Edicion:
    case TipoCampo::Memo: return d.inicial;
    default: return QString();
    }
}

QString Mostrado(const FormModel &m, const DefinicionCampo &d)
{
    if (d.tipo == TipoCampo::Casilla)
        return m.Marcado(d.nombre) ? QStringLiteral("+") : QStringLiteral("-");
    if (d.tipo == TipoCampo::Lista) {
        const int i = m.Indice(d.nombre);
        return i >= 0 && i < d.elementos.size() ? d.elementos[i] : QString();
    }
    return m.Texto(d.nombre);
}
} // namespace

class PruebaValoresIniciales : public QObject {
    Q_OBJECT
private slots:
    void blancaMuestraLosIniciales_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado");
        for (const char *tipo : {"O", "S"})
            for (const DefinicionCampo &d : CatalogoCampos()) {
                const QString esperado = Documentado(d);
                if (esperado.isEmpty())
                    continue;
                QTest::addRow("%s %s", tipo, qPrintable(d.nombre)) << QString::fromLatin1(tipo) << d.nombre << esperado;
            }
    }
    void blancaMuestraLosIniciales()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        const std::unique_ptr<LectorIni> maquinas
            = LectorIni::DesdeArchivo(CarpetaFuentes() + QStringLiteral("/data/maquinas.ini"));
        FormModel m;
        SolicitudAFormulario(LeerSolicitud(TextoSolicitudEnBlanco(tipo)), m, nullptr, maquinas.get());
        QCOMPARE(Mostrado(m, *BuscarDefinicion(campo)), esperado);
    }

    // The street type in particular, the one a clerk sees first on page 2: a blank file holds
    // none, so "Calle" stays; a stored one still wins, and an unknown one still shows none.
    void tipoVia_data()
    {
        QTest::addColumn<QByteArray>("via");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sin elemento") << QByteArray() << "Calle";
        QTest::newRow("guardada") << QByteArray("<via>PLAZA</via>") << "Plaza";
        QTest::newRow("vacía") << QByteArray("<via></via>") << "";
        QTest::newRow("desconocida") << QByteArray("<via>Vereda</via>") << "";
    }
    void tipoVia()
    {
        QFETCH(QByteArray, via);
        QFETCH(QString, esperado);
        const std::unique_ptr<LectorIni> maquinas
            = LectorIni::DesdeArchivo(CarpetaFuentes() + QStringLiteral("/data/maquinas.ini"));
        QByteArray texto = TextoSolicitudEnBlanco(QStringLiteral("O"));
        texto.replace("</codtipo>", "</codtipo>" + via);
        FormModel m;
        SolicitudAFormulario(LeerSolicitud(texto), m, nullptr, maquinas.get());
        QCOMPARE(Mostrado(m, *BuscarDefinicion(QStringLiteral("Ctvia"))), esperado);
    }
};

QTEST_MAIN(PruebaValoresIniciales)
#include "test_valores_iniciales.moc"
