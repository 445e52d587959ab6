/*
 * Shows the advice on missing accesses as a fixed-width card centred in its parent, with a dimming
 * cover between the card and the rest of the screen. setAdvice() fills the texts and present()
 * sizes, places and shows the card. The cover is a sibling, so the show and hide events keep it in
 * step with the card, and an event filter on the parent follows its resizing. The close button,
 * Escape and a press on the cover all lead to hide().
 */
#include "ui/main/VXInputAccessPanel.h"

#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"
#include "util/VXPlatformTexts.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace {
constexpr int kMargin = 24;
constexpr int kRadius = 8;

QLabel *label(QWidget *parent, const char *name, const QFont &font)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, VXColor::appStyle_505050());
    l->setPalette(pal);
    return l;
}

VXHalfRoundButton *button(QWidget *parent, const char *name, const QString &title)
{
    auto *b = new VXHalfRoundButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setupConfig();
    b->setText(title);
    b->setAccessibleName(title);
    // The title's width plus 48, but at least 120: a title 60 pixels wide gets 120, one of 100
    // gets 148.
    b->setFixedSize(qMax(120, QFontMetrics(b->titleFont()).horizontalAdvance(title) + 48), 36);
    return b;
}

// The dimmed parent behind the panel; a press on it closes the panel.
class Cover : public QWidget
{
public:
    Cover(QWidget *parent, std::function<void()> pressed) : QWidget(parent), m_pressed(std::move(pressed))
    {
        setObjectName(QStringLiteral("inputAccessCover"));
        // Without focus of its own, a press on the cover does not take the keyboard from the
        // panel.
        setFocusPolicy(Qt::NoFocus);
        // Hidden explicitly, or showing the parent would show this child along with it.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), VXColor::appStyle_000000(0.5)); }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted, so the press is not passed on to the parent behind the cover.
        event->accept();
        if (m_pressed)
            m_pressed();
    }

private:
    std::function<void()> m_pressed;
};
} // namespace

VXInputAccessPanel::VXInputAccessPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inputAccessPanel"));
    setAccessibleName(VXText::inputAccessTitle());
    setFocusPolicy(Qt::StrongFocus);
    m_title = label(this, "inputAccessTitle", VXFont::STHeitiSCMedium(16));
    m_title->setText(VXText::inputAccessTitle());
    m_missing = label(this, "inputAccessMissing", VXFont::STHeitiSCLight(12));
    m_howTo = label(this, "inputAccessHowTo", VXFont::STHeitiSCLight(12));
    m_commandCaption = label(this, "inputAccessCommandCaption", VXFont::STHeitiSCLight(12));
    m_commandCaption->setText(VXText::runThisCommand());
    m_command = new QLineEdit(this);
    m_command->setObjectName(QStringLiteral("inputAccessCommand"));
    m_command->setAccessibleName(VXText::runThisCommand());
    m_command->setReadOnly(true);
    m_command->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_copy = button(this, "copyCommandBtn", VXText::copyCommand());
    m_close = button(this, "closeAccessBtn", VXText::close());
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        // Copies from the field itself, so the clipboard gets exactly the command on show.
        QGuiApplication::clipboard()->setText(m_command->text());
        Q_EMIT commandCopied();
    });
    connect(m_close, &QAbstractButton::clicked, this, &QWidget::hide);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_copy);
    buttons->addSpacing(16);
    buttons->addWidget(m_close);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    box->setSpacing(10);
    box->addWidget(m_title);
    box->addWidget(m_missing);
    box->addWidget(m_howTo);
    box->addWidget(m_commandCaption);
    box->addWidget(m_command);
    box->addSpacing(6);
    box->addLayout(buttons);
    setFixedWidth(kWidth);
    hide();
    if (parent) {
        // A child of the parent and not of the panel, because it has to fill the parent and lie
        // below the panel. Its callback uses this panel, so it must not outlive it; the destructor
        // sees to that.
        m_cover = new Cover(parent, [this] { hide(); });
        parent->installEventFilter(this);
    }
}

VXInputAccessPanel::~VXInputAccessPanel()
{
    // When the parent is being destroyed it may have deleted the cover already; the QPointer is
    // then null and the delete does nothing.
    delete m_cover.data();
}

void VXInputAccessPanel::setAdvice(const QStringList &missing, const QString &howTo, const QString &command)
{
    // One bullet a line: two entries give two lines, an empty list gives an empty text.
    QStringList lines;
    for (const QString &line : missing)
        lines << QStringLiteral("• ") + line;
    m_missing->setText(lines.join(QLatin1Char('\n')));
    m_howTo->setText(howTo);
    m_command->setText(command);
    // Back to the start, so a command longer than the field shows its beginning.
    m_command->setCursorPosition(0);
    adjustSize();
}

void VXInputAccessPanel::present()
{
    // The size has to be settled before placing, since centring works from width() and height().
    adjustSize();
    placeInParent();
    show();
    m_copy->setFocus();
}

void VXInputAccessPanel::placeInParent()
{
    QWidget *p = parentWidget();
    if (!p)
        return;
    // In an 800 x 600 parent a panel 200 high goes to x (800 - 520) / 2 = 140 and y 200. If the
    // parent is lower than the panel, y stays at 0 so that the top is not cut off.
    move((p->width() - width()) / 2, qMax(0, (p->height() - height()) / 2));
    if (m_cover)
        m_cover->setGeometry(p->rect());
}

void VXInputAccessPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window returns;
    // the cover's state needs no change then.
    if (m_cover && !event->spontaneous()) {
        m_cover->setGeometry(parentWidget()->rect());
        m_cover->show();
        m_cover->raise();
    }
    // Has to follow the cover's raise(), or the cover would lie over the panel.
    raise();
}

void VXInputAccessPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_cover && !event->spontaneous())
        m_cover->hide();
}

bool VXInputAccessPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event goes on to the parent as usual. A hidden panel is skipped, since
    // present() places it anew.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        placeInParent();
    return QWidget::eventFilter(watched, event);
}

QString VXInputAccessPanel::command() const { return m_command->text(); }

void VXInputAccessPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(VXColor::appStyle_D5D5D5(), 1));
    p.setBrush(VXColor::appStyle_FFFFFF(1));
    // Half a pixel inwards puts the one-pixel outline on pixel centres, so it is sharp and not cut
    // at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void VXInputAccessPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
