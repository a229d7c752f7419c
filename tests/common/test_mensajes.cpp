// The message hook without widgets: who answers (a test's responder, the installed presenter, or
// nobody), and guards that give the previous state back.
#include "common/Comando.h"
#include "common/Error.h"
#include "common/Mensajes.h"

#include <QtTest>

#include <stdexcept>

class PruebaMensajesNucleo : public QObject {
    Q_OBJECT
private slots:
    // With nobody to show them, messages are not lost (they go to the error output) and a
    // question is answered No, the safe answer.
    void sinPresentador()
    {
        const PresentadorMensajes anterior = EstablecerPresentadorMensajes({});
        QCOMPARE(MostrarMensaje("¿Seguro?", kMensajeConfirmacion), int(kRespuestaNo));
        QCOMPARE(MostrarMensaje("Hecho.", kMensajeInformacion), int(kRespuestaAceptar));
        QCOMPARE(MostrarMensaje("Tipo raro", 9), -1);
        EstablecerPresentadorMensajes(anterior);
    }

    // The responder goes before the presenter, and nested guards give back the one before.
    void respondedorAntesQuePresentador()
    {
        QStringList vistos;
        const PresentadorMensajes anterior = EstablecerPresentadorMensajes([&](const QString &t, int) {
            vistos << "caja:" + t;
            return int(kRespuestaSi);
        });
        QCOMPARE(MostrarMensaje("a", kMensajeConfirmacion), int(kRespuestaSi));
        {
            RespondedorMensajesTemporal fuera([&](const QString &t, int) {
                vistos << "fuera:" + t;
                return int(kRespuestaNo);
            });
            {
                RespondedorMensajesTemporal dentro([&](const QString &t, int) {
                    vistos << "dentro:" + t;
                    return int(kRespuestaAceptar);
                });
                MostrarMensaje("b", kMensajeInformacion);
            }
            MostrarMensaje("c", kMensajeInformacion);
        }
        MostrarMensaje("d", kMensajeInformacion);
        EstablecerPresentadorMensajes(anterior);
        QCOMPARE(vistos, (QStringList{"caja:a", "dentro:b", "fuera:c", "caja:d"}));
    }

    // A command's failure is told to the user in Spanish and goes no further.
    void comandoProtegido()
    {
        QStringList errores;
        RespondedorMensajesTemporal r([&](const QString &t, int tipo) {
            errores << QString::number(tipo) + ":" + t;
            return int(kRespuestaAceptar);
        });
        QVERIFY(EjecutarComando([] {}));
        QVERIFY(!EjecutarComando([] { throw ErrorVelmoran(QStringLiteral("No se puede.")); }));
        QVERIFY(!EjecutarComando([] { throw std::runtime_error("fallo"); }));
        int llamadas = 0;
        auto ranura = Protegido([&](int n) {
            llamadas += n;
            throw ErrorVelmoran(QStringLiteral("Otra vez."));
        });
        ranura(2);
        QCOMPARE(llamadas, 2);
        QCOMPARE(errores, (QStringList{"2:No se puede.", "2:Error interno del programa: fallo", "2:Otra vez."}));
    }
};

QTEST_GUILESS_MAIN(PruebaMensajesNucleo)
#include "test_mensajes.moc"
