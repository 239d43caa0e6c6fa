#include "invoices/form_nfeentradas_fixture.h"
#include "support/operador.h"

#include <QAbstractButton>
#include <QLabel>

namespace kv::test {
namespace {

// The labels and controls the operator reads, in window coordinates, each with its name.
QList<std::pair<QString, QRect>> controlesVisiveis(QWidget* janela) {
    QList<std::pair<QString, QRect>> r;
    for (QWidget* c : janela->findChildren<QWidget*>()) {
        if (!c->isVisible() || !(qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) ||
                                 qobject_cast<QAbstractButton*>(c)))
            continue;
        const QString nome =
            c->objectName().isEmpty() ? c->property("text").toString() : c->objectName();
        r.push_back({nome, QRect(c->mapTo(janela, QPoint(0, 0)), c->size())});
    }
    return r;
}

// At its opening size, entering an invoice and listing the held copies, the window shows its
// labels and boxes apart, none drawn over another.
TEST_F(FormNfeEntradasTest, LabelsAndBoxesNeverOverlap) {
    Form_NfeEntradas* w = abrir();
    ASSERT_TRUE(w);
    abrirJanela(w);
    for (const char* botao : {"&Novo", "&Notas guardadas"}) {
        SCOPED_TRACE(botao);
        clicar(w, QString::fromUtf8(botao));
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
        const auto controles = controlesVisiveis(w);
        for (qsizetype i = 0; i < controles.size(); ++i)
            for (qsizetype j = i + 1; j < controles.size(); ++j)
                EXPECT_FALSE(controles[i].second.intersects(controles[j].second))
                    << controles[i].first.toStdString() << " / "
                    << controles[j].first.toStdString();
    }
}

} // namespace
} // namespace kv::test
