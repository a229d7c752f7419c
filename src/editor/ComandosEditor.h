#pragma once
// What the main window asks of an editor window: the clicks of the editor's own (hidden)
// tool buttons. An editor child window implements this interface.
class ComandosEditor {
public:
    virtual ~ComandosEditor() = default;
    virtual void TBGuardarClick() = 0; // save when changed
    virtual void TBValidarClick() = 0; // whole-application validation
    virtual void TBborradorClick() = 0; // draft PDF
    virtual void TBEnviarDatosClick() = 0; // validate and send
    virtual void EnsayarEnvioClick() = 0; // validate and send to the local rehearsal service
};
