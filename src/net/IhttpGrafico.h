#pragma once
// The listener of the HTTP client's progress. Its calls always arrive on the main (GUI) thread.
#include <QtGlobal>

class IhttpGrafico {
public:
    virtual ~IhttpGrafico() = default;
    // Answer data has arrived: `recibidos` body bytes so far, `longitud` the announced length
    // (low 32 bits; 0 when the answer announces none), `completo` whether the answer is whole.
    virtual void recibirDatos(qint32 recibidos, qint32 longitud, bool completo) = 0;
    // Request data has been sent: `cuenta` bytes of the request so far.
    virtual void enviarDatos(qint32 cuenta) = 0;
};
