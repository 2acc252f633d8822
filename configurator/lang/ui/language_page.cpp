/*
 * Shows the language files in six slots, each a flag label beside a name label, and switches the
 * program's texts when a slot is clicked. Create_Lang_List fills SL_Languages and shows page 1;
 * Update_Lang_Page turns a page number into list positions, and LangClick uses the same arithmetic
 * to get from a slot back to its file. The constructor only lays out the widgets, so
 * Create_Lang_List has to run before names appear. Texts and the language folder come from the
 * shared AppState.
 */
#include "lang/ui/language_page.h"

#include "core/app_state.h"
#include "lang/init_lang.h"
#include "lang/lang_ids.h"
#include "lang/language_list.h"
#include "look/form_look.h"

#include <QBitmap>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kFlag = 48;
constexpr int kColumnLeft[2] = {16, 248};
constexpr int kFirstRow = 32;
constexpr int kRowPitch = 54;
// Width a line of the page may take: the dialog's page less the margins.
constexpr int kLineRoom = 460;

// Flags are bitmaps without alpha: their bottom-left pixel gives the colour shown as transparent.
QPixmap transparentFlag(const QString &path) {
    QPixmap pix(path);
    // A null pixmap has no bottom row to read the colour from, so it goes back as it is and the
    // caller hides the flag.
    if (pix.isNull())
        return pix;
    // Larger flags shrink in proportion, 96 by 64 becoming 48 by 32; smaller ones keep their size.
    if (pix.width() > kFlag || pix.height() > kFlag)
        pix = pix.scaled(kFlag, kFlag, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage image = pix.toImage();
    pix.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1))));
    return pix;
}

} // namespace

LanguagePage::LanguagePage(AppState &state, WindowServices services, QWidget *parent)
    : QWidget(parent), m_state(state), m_services(services) {
    setObjectName(QStringLiteral("TS_Language"));
    L_Sel_Lang = look::addLabel(this, "L_Sel_Lang", 16, 8, true);
    // Slots run down the left column, then down the right. For k = 4, k / 3 picks column 1 and k %
    // 3 picks row 1, so the flag stands at x 248, y 32 + 54 = 86.
    for (int k = 0; k < 6; ++k) {
        const int x = kColumnLeft[k / 3];
        const int y = kFirstRow + kRowPitch * (k % 3);
        I_L[k] = new QLabel(this);
        I_L[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        I_L[k]->setGeometry(x, y, kFlag, kFlag);
        I_L[k]->setAlignment(Qt::AlignCenter);
        L_L[k] = new QLabel(this);
        L_L[k]->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        L_L[k]->setTextFormat(Qt::PlainText);
        L_L[k]->setGeometry(x + kFlag + 8, y, 170, kFlag);
        L_L[k]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (QLabel *l : {I_L[k], L_L[k]}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
    }
    L_Page_Lang = look::addLabel(this, "L_Page_Lang", 16, 202);
    Btn_Prev = new PictureButton(this, "Btn_Prev", QRect(262, 194, 106, 30), look::IconKind::Previous, 20);
    Btn_Next = new PictureButton(this, "Btn_Next", QRect(374, 194, 106, 30), look::IconKind::Next, 20);
    // The picture of "Next" stands on the right of its caption.
    Btn_Next->setLayoutDirection(Qt::RightToLeft);
    // This replaces the whole sheet set by PictureButton, so the border rules are repeated along
    // with the new alignment.
    Btn_Next->setStyleSheet(
        QStringLiteral("QPushButton { text-align: right; padding-right: 4px; border: none; }"
                       "QPushButton:hover { border: 1px solid #c0c0c0; }"));
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });
    // Comes last because it writes to the labels and buttons created above.
    Set_Lang();
}

void LanguagePage::Set_Lang() {
    const QStringList &t = m_state.SL_Lang;
    L_Sel_Lang->setText(t.value(L::optionsSelectedLanguage));
    L_Sel_Lang->adjustSize();
    // Page 1 of 1 is a placeholder until writePageTexts puts in the real numbers.
    L_Page_Lang->setText(t.value(L::OptionsPage) + QLatin1Char('1') + t.value(L::optionsPageOf) +
                         QLatin1Char('1'));
    L_Page_Lang->adjustSize();
    Btn_Prev->setText(t.value(L::optionsPrevious));
    Btn_Next->setText(t.value(L::optionsNext));
}

void LanguagePage::Create_Lang_List() {
    SL_Languages = language_list::Create_Lang_List(m_state.Language_Dir);
    // The new list may be shorter than the old one, so the old page number cannot be kept.
    Show_Page = 1;
    Update_Lang_Page(1);
}

void LanguagePage::writePageTexts(int Num_Page) {
    const QStringList &t = m_state.SL_Lang;
    const int pages = language_list::pageCount(int(SL_Languages.size()));
    look::setFittingText(L_Sel_Lang, t.value(L::optionsSelectedLanguage) + Language_In_Use, kLineRoom);
    L_Sel_Lang->adjustSize();
    L_Page_Lang->setText(t.value(L::OptionsPage) + QString::number(Num_Page) + t.value(L::optionsPageOf) +
                         QString::number(pages));
    L_Page_Lang->adjustSize();
}

void LanguagePage::Update_Lang_Page(int Num_Page) {
    const int count = int(SL_Languages.size());
    const int pages = language_list::pageCount(count);
    writePageTexts(Num_Page);
    Btn_Prev->setVisible(Num_Page != 1);
    // With no languages at all there is no next page either.
    Btn_Next->setVisible(Num_Page < pages);
    // With 8 languages, page 2 starts at index 6 and shows 2 slots; the other four are hidden. An
    // empty list gives 0 slots.
    const int first = (Num_Page - 1) * language_list::kSlotsPerPage;
    const int shown = std::clamp(count - first, 0, language_list::kSlotsPerPage);
    for (int k = 0; k < 6; ++k) {
        if (k >= shown) {
            I_L[k]->hide();
            L_L[k]->hide();
            continue;
        }
        const QString stem = language_list::stemOf(SL_Languages.at(first + k));
        look::setFittingText(L_L[k], stem, L_L[k]->width());
        L_L[k]->show();
        const QString flag = language_list::flagPath(m_state.Language_Dir, stem);
        const QPixmap pix = flag.isEmpty() ? QPixmap() : transparentFlag(flag);
        I_L[k]->setPixmap(pix);
        // A language without a readable flag keeps its name, which can still be clicked.
        I_L[k]->setVisible(!pix.isNull());
    }
}

void LanguagePage::Btn_NextClick(QObject *sender) {
    const int pages = language_list::pageCount(int(SL_Languages.size()));
    if (sender == Btn_Next && pages >= Show_Page + 1)
        ++Show_Page;
    else if (sender == Btn_Prev && Show_Page >= 2)
        --Show_Page;
    Update_Lang_Page(Show_Page);
}

void LanguagePage::LangClick(int slot) {
    // Slots count from 1 and list positions from 0: slot 3 on page 2 gives 6 + 3 - 1 = 8. The test
    // below also stops slots past the end of the last page.
    const int index = (Show_Page - 1) * language_list::kSlotsPerPage + slot - 1;
    if (slot < 1 || slot > 6 || index >= SL_Languages.size())
        return;
    const QString S = language_list::stemOf(SL_Languages.at(index));
    const QStringList &t = m_state.SL_Lang;
    const QString question = t.value(L::optionsAskChangeFrom) + Language_In_Use +
                             t.value(L::optionsAskChangeTo) + S + t.value(L::optionsAskChangeEnd);
    if (!m_services.messages.ask(this, question))
        return;
    Language_In_Use = S;
    // Load the chosen texts while the saved language stays what it was.
    const QString saved = m_state.Language_Name;
    m_state.Language_Name = S;
    Init_Lang(m_state);
    // Put back before the callback runs, so the callback finds the saved name in the state.
    m_state.Language_Name = saved;
    if (m_changeLanguage)
        m_changeLanguage();
    else
        Set_Lang();
    // Has to follow Set_Lang, which writes the heading without the language name and resets the
    // page line.
    writePageTexts(Show_Page);
}

bool LanguagePage::eventFilter(QObject *watched, QEvent *event) {
    // The type is tested before the cast, since only mouse events may be read as QMouseEvent.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < 6; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(k + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
