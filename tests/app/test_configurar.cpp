// The start-up check of the outside programs' paths.
#include "ApoyoPruebas.h"
#include "app/Configurar.h"
#include "common/Mensajes.h"
#include "config/Configuracion.h"

#include <QtTest>

namespace {
// PATH for the lifetime of the guard.
class RutaTemporal {
public:
    // Saves the current PATH and replaces it. The destructor restores it, so nested guards unwind
    // in reverse: sinNada's restore happens before ruta's.
    explicit RutaTemporal(const QByteArray &valor) : m_antes(qgetenv("PATH")) { qputenv("PATH", valor); }
    ~RutaTemporal() { qputenv("PATH", m_antes); }

private:
    QByteArray m_antes;
};
} // namespace

class PruebaConfigurar : public QObject {
    Q_OBJECT
private slots:
    void rutasDelArranque()
    {
        RaizPrueba raiz;
        QTemporaryDir bin;
        // PATH will hold only this folder, so the start-up check can find just these two
        // executables.
        const QString conv = Ejecutable(bin.path(), QStringLiteral("velmoran-conv"));
        const QString visor = Ejecutable(bin.path(), QStringLiteral("atril"));
        RutaTemporal ruta(bin.path().toLocal8Bit());
        QStringList mensajes;
        // Every message is recorded and answered No; the test expects none at all.
        RespondedorMensajesTemporal r([&](const QString &t, int) {
            mensajes << t;
            return kRespuestaNo;
        });
        // A stale stored path is replaced by the one found.
        auto conf = CargarConf(RutaConf(), true, false);
        QVERIFY(conf);
        // A path that does not exist, stored before the check.
        conf->Acrobat().SetValorRuta(QStringLiteral("/no/existe/evince"));
        QVERIFY(GuardarConf(*conf, RutaConf(), true, false));

        QCOMPARE(ComprobarRutasArranque(), QString());
        QCOMPARE(mensajes, QStringList());
        conf = CargarConf(RutaConf(), true, false);
        // The viewer's stale path was replaced by the one found, and the converter's entry gets
        // its path too.
        QCOMPARE(conf->Acrobat().ValorRuta(), visor);
        QCOMPARE(conf->Java().ValorRuta(), conv);

        // Nothing on this host: start-up asks nothing, and nothing changes.
        QTemporaryDir vacia;
        // PATH now holds an empty folder and both files are gone, so nothing can be found.
        RutaTemporal sinNada(vacia.path().toLocal8Bit());
        QFile::remove(conv);
        QFile::remove(visor);
        QCOMPARE(ComprobarRutasArranque(), QString());
        QCOMPARE(mensajes, QStringList());
        conf = CargarConf(RutaConf(), true, false);
        // The stored path is kept even though its file no longer exists.
        QCOMPARE(conf->Acrobat().ValorRuta(), visor);
    }
};

QTEST_MAIN(PruebaConfigurar)
#include "test_configurar.moc"
