#pragma once
// The guard of every user command. A slot that runs what the user asked for runs it through
// EjecutarComando (or connects Protegido(...)): an ErrorVelmoran it raises is shown in an error
// box with its Spanish message, any other exception with a Spanish head and its text, and
// nothing reaches the toolkit's event loop. The program's state is whatever the command left.
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// Runs the command; answers false when it raised (the user was told).
bool EjecutarComando(const std::function<void()> &comando);

// A callable for connect(): runs `f` through EjecutarComando, with the signal's arguments when
// it takes them.
template <class F>
auto Protegido(F f)
{
    return [f = std::move(f)](auto &&...argumentos) mutable {
        EjecutarComando([&] {
            if constexpr (std::is_invocable_v<F &, decltype(argumentos)...>)
                f(std::forward<decltype(argumentos)>(argumentos)...);
            else
                f();
        });
    };
}
