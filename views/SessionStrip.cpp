#include "views/SessionStrip.h"

#include "account/BalanceRules.h"
#include "forms/ProgramColours.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *StripLabel(QWidget *parent, const QString &name, int pixelSize, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    return label;
}

// A notice over another window starts right of that window's bottom-left buttons.
constexpr int kCornerLeft = 150;

void SetTextColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

SessionStrip::SessionStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"PanelStanKonta"_s);
    setFixedHeight(40);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The first line: the date, the sum and the session's time left; the
    // second, across the whole width: the categories.
    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(10, 2, 10, 2);
    lines->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    m_labStan = StripLabel(this, u"Lab_Stan"_s, 13, false);
    m_labSuma = StripLabel(this, u"Lab_Suma"_s, 14, true);
    m_labSesja = StripLabel(this, u"Lab_Sesja"_s, 13, false);
    m_labSesja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_labStan);
    top->addWidget(m_labSuma);
    top->addStretch(1);
    top->addWidget(m_labSesja);
    lines->addLayout(top);
    m_labKategorie = StripLabel(this, u"Lab_Kategorie"_s, 11, false);
    lines->addWidget(m_labKategorie);
}

void SessionStrip::ShowSummary(const std::optional<BalanceSummary> &summary)
{
    if (!summary) {
        m_labStan->clear();
        m_labSuma->clear();
        m_labKategorie->clear();
        return;
    }
    m_labStan->setText(summary->DateText() + u':');
    m_labSuma->setText(summary->TotalText());
    SetTextColour(m_labSuma, summary->TotalKind() == BalanceSummary::Kind::Owing ? kColourRed : kColourGreen);
    QStringList parts;
    for (const BalanceSummary::Category &c : summary->Categories)
        parts.append(BalanceSummary::CategoryText(c));
    m_labKategorie->setText(parts.join(u"  ·  "_s));
}

void SessionStrip::ShowCountdown(const SessionCountdown::View &view)
{
    m_labSesja->setText(view.Text);
    SetTextColour(m_labSesja, view.Stage == SessionCountdown::Phase::Running ? QColor(Qt::black) : kColourRed);
}

SessionNotice::SessionNotice(QWidget *parent, Placement placement) : QFrame(parent), m_placement(placement)
{
    setObjectName(u"PanelSesjaUwaga"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC2));
    setPalette(p);
    m_label = new QLabel(this);
    m_label->setObjectName(u"Lab_SesjaUwaga"_s);
    m_label->setWordWrap(true);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_renew = new QPushButton(u"Odnów sesję"_s, this);
    m_renew->setObjectName(u"ButtonOdnowSesje"_s);
    m_later = new QPushButton(u"Później"_s, this);
    m_later->setObjectName(u"ButtonPozniej"_s);
    // Taking the focus would move it away from the tables' keys.
    for (QPushButton *b : {m_renew, m_later}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    // One line: the text, then the buttons.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 10, 2);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_renew);
    layout->addWidget(m_later);
    if (placement == Placement::Corner)
        parent->installEventFilter(this);
    connect(m_renew, &QPushButton::clicked, this, &SessionNotice::RenewRequested);
    connect(m_later, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT Dismissed();
    });
    hide();
}

void SessionNotice::ShowView(const SessionCountdown::View &view)
{
    if (!view.NoticeVisible) {
        hide();
        return;
    }
    // Over another window, beside its own buttons, the time left is enough:
    // the button says the rest, and the line stays short.
    const bool withHint = view.Stage != SessionCountdown::Phase::Expired && m_placement == Placement::Row;
    m_label->setText(withHint ? view.Text + u". Odnów sesję, aby dalej przeglądać dane."_s : view.Text);
    Place();
    if (!isVisible()) {
        show();
        raise();
    }
}

void SessionNotice::Place()
{
    QWidget *p = parentWidget();
    if (m_placement != Placement::Corner || !p)
        return;
    // In the bottom strip of the window, right of its "Zamknij" (which ends
    // 140 px in), and only as tall as the text needs.
    const int left = std::min(kCornerLeft, p->width() / 3);
    const int width = std::max(1, p->width() - left - 2);
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    setGeometry(left, p->height() - height - 1, width, height);
}

bool SessionNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        Place();
    return QFrame::eventFilter(watched, event);
}
