#include "startup/utilities.h"

#include "startup/run_state.h"

namespace kv {

void preencher_meses(RunState& s) {
    s.nomes_meses = {QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
                     QStringLiteral("ABRIL"), QStringLiteral("MAIO"), QStringLiteral("JUNHO"),
                     QStringLiteral("JULHO"), QStringLiteral("AGOSTO"), QStringLiteral("SETEMBRO"),
                     QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")};
    const bool bissexto = s.ano_2digitos.toInt() % 4 == 0;
    s.dias_mes = {QStringLiteral("31"), bissexto ? QStringLiteral("29") : QStringLiteral("28"),
                  QStringLiteral("31"), QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("30"),
                  QStringLiteral("31"), QStringLiteral("31"), QStringLiteral("30"), QStringLiteral("31"),
                  QStringLiteral("30"), QStringLiteral("31")};
    s.nomes_dias_semana = {QStringLiteral("Domingo"), QStringLiteral("Segunda-feira"),
                           QStringLiteral("Terça-feira"), QStringLiteral("Quarta-feira"),
                           QStringLiteral("Quinta-feira"), QStringLiteral("Sexta-feira"),
                           QStringLiteral("Sábado")};
}

} // namespace kv
