/*
 * Provides the element Properties dialog and a small name/value entry dialog. The constructor
 * builds every tab page once; LoadFromElement takes the element's values from
 * TComponentPropertyRules, adds only the tabs those values mark as shown and pushes the values
 * into the controls through showValues. On OK, accept reads back just the controls of the
 * element's kind, lets the rules check them and writes them into the element, so Cancel leaves the
 * element as it was. ShowComponentProperties wraps this sequence and lets a registered answer
 * function stand in for the modal loop.
 */
#include "wComponentProperty.h"

#include "dwWebComponent.h"
#include "gwMessages.h"
#include "wDialogKit.h"
#include "wFillEffect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// When set, ShowComponentProperties calls it instead of exec and treats a true result as pressing
// OK.
std::function<bool(TfrmComProperty &)> g_answer;

// Indexed by the same tab constants as m_pages, so the order here must follow those constants;
// LoadFromElement takes each caption by the tab's index.
const char *const kTabCaptions[ptTabCount]
    = {"General", "Colors and Borders", "Convert to Image", "Image", "Flash",
       "Marquee", "Horizontal Rule",    "Html Code",        "Form",  "Bookmark",
       "Plug-In", "Parameters"};

QSpinBox *Spin(QWidget *parent, int lo, int hi)
{
    auto *s = new QSpinBox(parent);
    s->setRange(lo, hi);
    return s;
}

// The returned layout has no owner until the caller adds it to a form row.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    return row;
}

// Column 0 becomes the name and column 1 the value, in list order.
TNameValueList ReadPairs(const QTreeWidget *list)
{
    TNameValueList pairs;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        pairs.append({list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1)});
    return pairs;
}

void ShowPairs(QTreeWidget *list, const TNameValueList &pairs)
{
    // Cleared first, so loading again does not duplicate rows.
    list->clear();
    for (const TNameValue &p : pairs)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList {p.name, p.value}));
}
} // namespace

// ---- Add Param -------------------------------------------------------------------------------

TfrmAddParam::TfrmAddParam(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Param"));
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditValue = new QLineEdit(this);
    EditValue->setObjectName(QStringLiteral("EditValue"));
    m_nameLabel = new QLabel(QStringLiteral("Name: "), this);
    auto *form = new QFormLayout;
    form->addRow(m_nameLabel, EditName);
    form->addRow(QStringLiteral("Value: "), EditValue);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // OK goes through the overridden accept, which checks the pair before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAddParam::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfrmAddParam::setFirstLabel(const QString &text)
{
    m_nameLabel->setText(text);
}

void TfrmAddParam::accept()
{
    // A pair must read back as typed from the element's list.
    QString message = CheckNameValueName(EditName->text());
    // The name is checked first and only the first problem found is shown; the dialog stays open
    // so the entry can be corrected.
    if (message.isEmpty())
        message = CheckNameValueValue(EditValue->text());
    if (!message.isEmpty()) {
        ShowMessageBox(message);
        return;
    }
    QDialog::accept();
}

// ---- Properties ------------------------------------------------------------------------------

void SetComponentPropertyAnswer(std::function<bool(TfrmComProperty &)> answer)
{
    g_answer = std::move(answer);
}

bool ShowComponentProperties(QWidget *parent, TXMLWebComponent &element, const TXMLWebPage *page,
                             bool secondPage, TComponentPropertyValues *values)
{
    // Kinds without a dialog return false at once, as a cancel would, and nothing is shown.
    if (!TComponentPropertyRules::HasDialog(element.Kind()))
        return false;
    TfrmComProperty dialog(parent);
    dialog.LoadFromElement(element, page);
    if (secondPage)
        dialog.ShowSecondPage();
    bool ok = false;
    // The dialog is never shown here: a true answer runs the same accept as the OK button, so
    // values that fail the check leave the result Rejected and the call returns false.
    if (g_answer) {
        if (g_answer(dialog)) {
            dialog.accept();
            ok = dialog.result() == QDialog::Accepted;
        }
    } else {
        ok = dialog.exec() == QDialog::Accepted;
    }
    // Values are copied out only on success and only when the caller gave somewhere to put them;
    // the element has already been written by accept.
    if (ok && values)
        *values = dialog.values();
    return ok;
}

TfrmComProperty::TfrmComProperty(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Properties"));
    setObjectName(QStringLiteral("frmComProperty"));
    m_tabs = new QTabWidget(this);
    // All twelve pages are built here, but none is added to the tab widget; LoadFromElement
    // decides which appear.
    m_pages[ptGeneral] = buildGeneral();
    m_pages[ptColorsBorders] = buildColors();
    m_pages[ptConvertToImage] = buildConvert();
    m_pages[ptImage] = buildImage();
    m_pages[ptFlash] = buildFlash();
    m_pages[ptMarquee] = buildMarquee();
    m_pages[ptHorizontalRule] = buildRule();
    m_pages[ptHtmlCode] = buildHtml();
    m_pages[ptForm] = buildForm();
    m_pages[ptBookmark] = buildBookmark();
    m_pages[ptPlugIn] = buildPlugIn();
    m_pages[ptParameters] = buildParameters();
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmComProperty::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // The pair lists call through this member rather than exec directly, so it decides how each
    // Add Param dialog is answered.
    runAddParam = [](TfrmAddParam &d) { return d.exec() == QDialog::Accepted; };
}

QWidget *TfrmComProperty::buildGeneral()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edtLeft = new QLineEdit(page);
    edtTop = new QLineEdit(page);
    edtWidth = new QLineEdit(page);
    edtHeight = new QLineEdit(page);
    edtWidth->setObjectName(QStringLiteral("edtWidth"));
    edtHeight->setObjectName(QStringLiteral("edtHeight"));
    form->addRow(QStringLiteral("Left: "), edtLeft);
    form->addRow(QStringLiteral("Top: "), edtTop);
    form->addRow(QStringLiteral("Width: "), edtWidth);
    form->addRow(QStringLiteral("Height: "), edtHeight);
    return page;
}

QWidget *TfrmComProperty::buildColors()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // Index 0 of the stack holds the border controls and index 1 the outline controls; showValues
    // picks one by outlinePage and ReadControls reads the same one.
    m_borderPages = new QStackedWidget(page);
    // Border page
    auto *border = new QWidget;
    auto *bf = new QFormLayout(border);
    cbBorderStyle = new QComboBox(border);
    cbBorderStyle->setObjectName(QStringLiteral("cbBorderStyle"));
    cbBorderStyle->addItems(TComponentPropertyRules::BorderStyles());
    RxBorderWidth = Spin(border, 1, 100);
    btnBorderColor = new TColorButton(QString(), QStringLiteral("More Colors .."), border);
    bf->addRow(QStringLiteral("Border style: "), cbBorderStyle);
    bf->addRow(QStringLiteral("Border width: "), RxBorderWidth);
    bf->addRow(QStringLiteral("Border color: "), btnBorderColor);
    m_borderPages->addWidget(border);
    // Outline page (shapes)
    auto *outline = new QWidget;
    auto *of = new QFormLayout(outline);
    cbOutline = new QCheckBox(QStringLiteral("With Outline"), outline);
    cbOutline->setObjectName(QStringLiteral("cbOutline"));
    RxOutlineWidth = Spin(outline, 1, 100);
    btnOutlineColor = new TColorButton(QString(), QStringLiteral("More Colors .."), outline);
    of->addRow(cbOutline);
    of->addRow(QStringLiteral("Outline width: "), RxOutlineWidth);
    of->addRow(QStringLiteral("Outline color: "), btnOutlineColor);
    m_borderPages->addWidget(outline);
    layout->addWidget(m_borderPages);

    auto *fill = new QFormLayout;
    btnFillColor
        = new TColorButton(QStringLiteral("Transparent"), QStringLiteral("More Colors .."), page);
    btnFillColor->setObjectName(QStringLiteral("btnFillColor"));
    // Fill Effects shares the fill colour button's menu; it is checked while a non-plain fill
    // style is stored and is visible only for the outline page.
    m_fillEffects = btnFillColor->menu()->addAction(QStringLiteral("Fill Effects.."));
    m_fillEffects->setCheckable(true);
    fill->addRow(QStringLiteral("Fill color: "), btnFillColor);
    lblRound = new QLabel(QStringLiteral("Round: "), page);
    rseRound = Spin(page, 1, 999);
    fill->addRow(lblRound, rseRound);
    layout->addLayout(fill);
    layout->addStretch(1);

    // The style box and the outline check only re-enable the dependent width and colour controls.
    connect(cbBorderStyle, &QComboBox::currentIndexChanged, this, [this] { updateEnabling(); });
    connect(cbOutline, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(btnFillColor, &TColorButton::colourChosen, this, [this](TColor c) {
        // "Transparent" or a colour: a plain fill again.
        m_values.fillColour = c;
        m_values.fillStyle = 0;
        updateFillFace();
    });
    // The check marks are brought in line with the stored fill just before the menu opens, since
    // that fill can change from either the colour items or the effects dialog.
    connect(btnFillColor->menu(), &QMenu::aboutToShow, this, [this] {
        m_fillEffects->setChecked(m_values.fillStyle != 0);
        if (btnFillColor->noneAction())
            btnFillColor->noneAction()->setChecked(m_values.fillColour == kNoColor);
    });
    connect(m_fillEffects, &QAction::triggered, this, [this] {
        // The effects dialog edits a copy built from the stored fill; cancelling returns before
        // anything changes.
        TFillChoice choice;
        choice.style = m_values.fillStyle;
        choice.from = m_values.fromColour;
        choice.to = m_values.toColour;
        choice.picture = m_values.fillPicture;
        choice.stretched = m_values.fillMode != 0;
        if (!EditFillDetached(this, choice))
            return;
        m_values.fillStyle = choice.style;
        m_values.fromColour = choice.from;
        m_values.toColour = choice.to;
        // An effect replaces the plain colour, so the colour is cleared.
        m_values.fillColour = kNoColor;
        // Only for style -1 are the picture and its stretch flag taken, stretched becoming
        // fillMode 1 and otherwise 0; other styles keep the picture and mode already stored.
        if (choice.style == -1) {
            m_values.fillPicture = choice.picture;
            m_values.fillMode = choice.stretched ? 1 : 0;
        }
        updateFillFace();
    });
    return page;
}

QWidget *TfrmComProperty::buildConvert()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    chkTxtToPic = new QCheckBox(QStringLiteral("Publish text as image"), page);
    edtTxtAlt = new QLineEdit(page);
    form->addRow(chkTxtToPic);
    form->addRow(QStringLiteral("Alt text: "), edtTxtAlt);
    connect(chkTxtToPic, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    return page;
}

void TfrmComProperty::browseImage(QLineEdit *field, QLabel *sizeLabel)
{
    // Used by the image page and the field page, each passing its own path field and size label.
    const QString file = ChooseFile(this, QStringLiteral("Open Picture"), kPictureFilter,
                                    field->text(), TRememberedFolder::Image);
    if (file.isEmpty())
        return;
    int w = 0, h = 0;
    // A cancelled chooser or an unreadable picture leaves the field and the stored sizes as they
    // were; a readable one is taken, its size kept in chosenWidth and chosenHeight and shown as,
    // say, 640 x 480 pixels.
    if (!GetImageSize(file, w, h))
        return; // GetImageSize has said why
    field->setText(file);
    m_values.chosenWidth = w;
    m_values.chosenHeight = h;
    sizeLabel->setText(QStringLiteral("%1 x %2 pixels").arg(w).arg(h));
}

QWidget *TfrmComProperty::buildImage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edtImage = new QLineEdit(page);
    edtImage->setObjectName(QStringLiteral("edtImage"));
    auto *browse = new QPushButton(QStringLiteral("Browse..."), page);
    edtImageAlt = new QLineEdit(page);
    lblImageSize = new QLabel(page);
    auto *restore = new QPushButton(QStringLiteral("Restore Original Size"), page);
    chkImageExport = new QCheckBox(QStringLiteral("Upload or export file as filename: "), page);
    edtImageExport = new QLineEdit(page);
    edtImageExport->setObjectName(QStringLiteral("edtImageExport"));
    form->addRow(QStringLiteral("Image:"), Row({edtImage, browse}));
    form->addRow(QStringLiteral("Alt text: "), edtImageAlt);
    form->addRow(lblImageSize, restore);
    form->addRow(chkImageExport, edtImageExport);
    connect(browse, &QPushButton::clicked, this, [this] { browseImage(edtImage, lblImageSize); });
    // Restore only refills the General page's width and height fields from the original size; they
    // are read on OK like typed values.
    connect(restore, &QPushButton::clicked, this, [this] {
        edtWidth->setText(QString::number(m_values.originWidth));
        edtHeight->setText(QString::number(m_values.originHeight));
    });
    connect(chkImageExport, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    return page;
}

QWidget *TfrmComProperty::buildFlash()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edtFlash = new QLineEdit(page);
    auto *browse = new QPushButton(QStringLiteral("Browse..."), page);
    cbWmode = new QComboBox(page);
    cbWmode->addItems(TComponentPropertyRules::Wmodes());
    chkLoopMovie = new QCheckBox(QStringLiteral("Loop Movie"), page);
    chkAutoPlay = new QCheckBox(QStringLiteral("Auto Play"), page);
    edtFlashVars = new QLineEdit(page);
    chkFlashExport = new QCheckBox(QStringLiteral("Upload or export file as filename: "), page);
    edtFlashExport = new QLineEdit(page);
    form->addRow(QStringLiteral("Flash file:"), Row({edtFlash, browse}));
    form->addRow(QStringLiteral("Wmode:"), cbWmode);
    form->addRow(Row({chkLoopMovie, chkAutoPlay}));
    form->addRow(QStringLiteral("FlashVars: "), edtFlashVars);
    form->addRow(chkFlashExport, edtFlashExport);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = ChooseFile(this, QStringLiteral("Open Flash Movie"), kFlashFilter,
                                        edtFlash->text(), TRememberedFolder::Flash);
        if (file.isEmpty())
            return;
        int w = 0, h = 0;
        // Same pattern as browseImage with the movie's frame size; an unreadable movie leaves the
        // field unchanged after the message.
        if (!FlashFrameSize(file, w, h)) {
            ShowMessageBox(QStringLiteral("Invalid Flash File!"));
            return;
        }
        edtFlash->setText(file);
        m_values.chosenWidth = w;
        m_values.chosenHeight = h;
    });
    connect(chkFlashExport, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    return page;
}

QWidget *TfrmComProperty::buildMarquee()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    cbBehavior = new QComboBox(page);
    cbBehavior->addItems(TComponentPropertyRules::Behaviors());
    auto *row = new QHBoxLayout;
    // The four buttons share the page as parent and are auto-exclusive, so they act as one radio
    // group; the direction is the position of the checked button.
    for (int i = 0; i < 4; ++i) {
        btnDirection[i] = new QPushButton(TComponentPropertyRules::Directions().at(i), page);
        btnDirection[i]->setCheckable(true);
        btnDirection[i]->setAutoExclusive(true);
        row->addWidget(btnDirection[i]);
    }
    // Delay runs from 60 to 9999, amount from 1 to 999 and loop from -1 to 999; a loaded value
    // outside its range is clamped by the spin box.
    seDelay = Spin(page, 60, 9999);
    seAmount = Spin(page, 1, 999);
    seLoop = Spin(page, -1, 999);
    form->addRow(QStringLiteral("Behavior: "), cbBehavior);
    form->addRow(QStringLiteral("Direction: "), row);
    form->addRow(QStringLiteral("Scroll Delay: "), seDelay);
    form->addRow(QStringLiteral("Scroll Amount: "), seAmount);
    form->addRow(QStringLiteral("Loop: "), seLoop);
    return page;
}

QWidget *TfrmComProperty::buildRule()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    seHrSize = Spin(page, 1, 100);
    chkShading = new QCheckBox(QStringLiteral("3-D shading"), page);
    btnRuleColor = new TColorButton(QStringLiteral("Defalut"), QStringLiteral("More Color .."),
                                    page, QColor(Qt::gray));
    chkUsingImage = new QCheckBox(QStringLiteral("Using Image"), page);
    edtRuleImage = new QLineEdit(page);
    btnRuleBrowse = new QPushButton(QStringLiteral("Browse..."), page);
    form->addRow(QStringLiteral("Size: "), seHrSize);
    form->addRow(chkShading);
    form->addRow(QStringLiteral("Color: "), btnRuleColor);
    form->addRow(chkUsingImage);
    form->addRow(Row({edtRuleImage, btnRuleBrowse}));
    connect(chkUsingImage, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(btnRuleBrowse, &QPushButton::clicked, this, [this] {
        // Starts from the rule image folder when the field is empty, else from the typed path, and
        // remembers no folder.
        const QString start
            = edtRuleImage->text().isEmpty() ? RuleImageFolder() : edtRuleImage->text();
        const QString file = ChooseFile(this, QStringLiteral("Open Picture"), kPictureFilter, start,
                                        TRememberedFolder::None);
        if (!file.isEmpty())
            edtRuleImage->setText(file);
    });
    return page;
}

QWidget *TfrmComProperty::buildHtml()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    chkNoLimit = new QCheckBox(QStringLiteral("No limit"), page);
    form->addRow(chkNoLimit);
    return page;
}

QTreeWidget *TfrmComProperty::makePairList(QWidget *parent, const QString &first,
                                           const QString &second, bool options)
{
    // The list and its buttons in one box, so the owner can hide them together.
    auto *box = new QWidget(parent);
    auto *list = new QTreeWidget(box);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({first, second});
    // One function serves Add, with a null item, and Edit, with an existing row whose texts are
    // filled in; with options set the dialog is titled for options and its first label reads Text.
    auto edit = [this, list, options](QTreeWidgetItem *item) {
        TfrmAddParam d(this);
        if (options) {
            d.setWindowTitle(item ? QStringLiteral("Edit Option") : QStringLiteral("Add Option"));
            d.setFirstLabel(QStringLiteral("Text:"));
        }
        if (item) {
            d.EditName->setText(item->text(0));
            d.EditValue->setText(item->text(1));
        }
        if (!runAddParam(d))
            return;
        // The row for an Add is created only after OK, so cancelling leaves no empty row.
        if (!item) {
            item = new QTreeWidgetItem;
            list->addTopLevelItem(item);
        }
        item->setText(0, d.EditName->text());
        item->setText(1, d.EditValue->text());
    };
    auto *buttons = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Add"), box);
    auto *change = new QPushButton(QStringLiteral("Edit"), box);
    auto *remove = new QPushButton(QStringLiteral("Remove"), box);
    buttons->addWidget(add);
    buttons->addWidget(change);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    connect(add, &QPushButton::clicked, this, [edit] { edit(nullptr); });
    connect(change, &QPushButton::clicked, this, [edit, list] {
        if (list->currentItem())
            edit(list->currentItem());
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [edit](QTreeWidgetItem *item) { edit(item); });
    // With no row selected currentItem is null and deleting it does nothing.
    connect(remove, &QPushButton::clicked, this, [list] { delete list->currentItem(); });
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(list, 1);
    row->addLayout(buttons);
    // The box joins the parent's layout only when that is a box layout, so callers create it
    // first; the owner reaches the box again through the list's parentWidget.
    if (auto *layout = qobject_cast<QBoxLayout *>(parent->layout()))
        layout->addWidget(box);
    return list;
}

QWidget *TfrmComProperty::buildForm()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    // Index 0 holds the settings of the form itself and index 1 those of a field; showValues picks
    // 0 only for formType 1.
    m_formPages = new QStackedWidget(page);
    outer->addWidget(m_formPages);
    // Form settings
    auto *formPage = new QWidget;
    auto *ff = new QFormLayout(formPage);
    edtFormName = new QLineEdit(formPage);
    cbFormTarget = new QComboBox(formPage);
    // Editable, so a frame name outside the four listed targets can be typed; ReadControls takes
    // the current text.
    cbFormTarget->setEditable(true);
    cbFormTarget->addItems({QStringLiteral("_blank"), QStringLiteral("_parent"),
                            QStringLiteral("_self"), QStringLiteral("_top")});
    edtAction = new QLineEdit(formPage);
    cbMethod = new QComboBox(formPage);
    cbMethod->addItems({QStringLiteral("GET"), QStringLiteral("POST")});
    edtEnctype = new QLineEdit(formPage);
    ff->addRow(QStringLiteral("Form name: "), edtFormName);
    ff->addRow(QStringLiteral("Target frame: "), cbFormTarget);
    ff->addRow(QStringLiteral("Action: "), edtAction);
    ff->addRow(QStringLiteral("Method: "), cbMethod);
    ff->addRow(QStringLiteral("Encode type: "), edtEnctype);
    m_formPages->addWidget(formPage);
    // Field settings
    auto *fieldPage = new QWidget;
    auto *fl = new QVBoxLayout(fieldPage);
    auto *common = new QFormLayout;
    cbBelongsTo = new QComboBox(fieldPage);
    edtFieldName = new QLineEdit(fieldPage);
    common->addRow(QStringLiteral("Belongs to: "), cbBelongsTo);
    common->addRow(QStringLiteral("Name: "), edtFieldName);
    edtFieldValue = new QLineEdit(fieldPage);
    common->addRow(QStringLiteral("Value: "), edtFieldValue);
    cbButtonType = new QComboBox(fieldPage);
    cbButtonType->addItems(
        {QStringLiteral("&General"), QStringLiteral("&Submit"), QStringLiteral("&Reset")});
    common->addRow(QStringLiteral("Button type: "), cbButtonType);
    edtMaxLength = new QLineEdit(fieldPage);
    common->addRow(QStringLiteral("Max length : "), edtMaxLength);
    cbInputType = new QComboBox(fieldPage);
    cbInputType->addItems(
        {QStringLiteral("Standard text"), QStringLiteral("Password"), QStringLiteral("Filename")});
    common->addRow(QStringLiteral("Input type: "), cbInputType);
    memoValue = new QPlainTextEdit(fieldPage);
    common->addRow(QStringLiteral("Initial value: "), memoValue);
    cbInitialState = new QComboBox(fieldPage);
    common->addRow(QStringLiteral("Initial state:"), cbInitialState);
    edtFieldImage = new QLineEdit(fieldPage);
    auto *browse = new QPushButton(QStringLiteral("Browse..."), fieldPage);
    lblFieldImageSize = new QLabel(fieldPage);
    chkFieldExport
        = new QCheckBox(QStringLiteral("Upload or export file as filename: "), fieldPage);
    edtFieldExport = new QLineEdit(fieldPage);
    // Kept so showValues can hide the rows a field type does not use; the image row is a layout,
    // so it is kept apart from the widgets.
    m_fieldForm = common;
    m_fieldImageRow = Row({edtFieldImage, browse});
    common->addRow(QStringLiteral("Image source: "), m_fieldImageRow);
    common->addRow(QStringLiteral("Original size: "), lblFieldImageSize);
    common->addRow(chkFieldExport, edtFieldExport);
    fl->addLayout(common);
    // The options list and its buttons go below the common form in the field page's layout.
    lvOptions = makePairList(fieldPage, QStringLiteral("Text"), QStringLiteral("Value"), true);
    m_formPages->addWidget(fieldPage);
    connect(browse, &QPushButton::clicked, this,
            [this] { browseImage(edtFieldImage, lblFieldImageSize); });
    connect(chkFieldExport, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    return page;
}

QWidget *TfrmComProperty::buildBookmark()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edtBookName = new QLineEdit(page);
    form->addRow(QStringLiteral("Bookmark Name: "), edtBookName);
    return page;
}

QWidget *TfrmComProperty::buildPlugIn()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    edtPlugSrc = new QLineEdit(page);
    auto *browse = new QPushButton(QStringLiteral("Browse..."), page);
    edtNoEmbed = new QLineEdit(page);
    edtCodebase = new QLineEdit(page);
    chkHideEmbed = new QCheckBox(QStringLiteral("Hide Plug-in"), page);
    chkAutoStart = new QCheckBox(QStringLiteral("Auto Start"), page);
    chkPlugLoop = new QCheckBox(QStringLiteral("Loop"), page);
    chkShowControls = new QCheckBox(QStringLiteral("Show Controls"), page);
    form->addRow(QStringLiteral("Source:"), Row({edtPlugSrc, browse}));
    form->addRow(QStringLiteral("Alt text: "), edtNoEmbed);
    form->addRow(QStringLiteral("Codebase: "), edtCodebase);
    form->addRow(Row({chkHideEmbed, chkAutoStart, chkPlugLoop, chkShowControls}));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file
            = ChooseFile(this, QStringLiteral("Open"), PlugInFilter(m_values.embedType),
                         edtPlugSrc->text(), TRememberedFolder::None);
        if (!file.isEmpty())
            edtPlugSrc->setText(file);
    });
    return page;
}

QWidget *TfrmComProperty::buildParameters()
{
    auto *page = new QWidget;
    // The layout must exist before makePairList, which adds its box only into an existing box
    // layout.
    new QVBoxLayout(page);
    lvParams = makePairList(page, QStringLiteral("Name"), QStringLiteral("Value"), false);
    return page;
}

void TfrmComProperty::LoadFromElement(TXMLWebComponent &element, const TXMLWebPage *page)
{
    // Only a pointer is kept: the element must still exist when accept writes to it.
    m_element = &element;
    m_values = TComponentPropertyRules::Load(element, page);
    // Tabs are removed and added again on each load, only those marked shown and in the order of
    // the tab constants.
    m_tabs->clear();
    for (int t = 0; t < ptTabCount; ++t)
        if (m_values.shown[t])
            m_tabs->addTab(m_pages[t], QString::fromLatin1(kTabCaptions[t]));
    m_tabs->setCurrentWidget(m_pages[m_values.front]);
    showValues();
}

void TfrmComProperty::ShowSecondPage()
{
    // The second visible tab, whatever page it is; with a single tab the current one stays.
    if (m_tabs->count() > 1)
        m_tabs->setCurrentIndex(1);
}

void TfrmComProperty::showValues()
{
    // Several pages share one stored value: file feeds the image, Flash, rule, field image and
    // plug-in fields; alt the text and image pages; the export flag and name all three export
    // rows; border width and colour both border pages. Only the page of the element's kind is read
    // back, so these copies do not conflict.
    const TComponentPropertyValues &v = m_values;
    edtLeft->setText(v.left);
    edtTop->setText(v.top);
    edtWidth->setText(v.width);
    edtHeight->setText(v.height);
    m_borderPages->setCurrentIndex(v.outlinePage ? 1 : 0);
    cbBorderStyle->setCurrentIndex(v.borderStyle);
    RxBorderWidth->setValue(v.borderWidth);
    btnBorderColor->setColour(v.borderColour);
    cbOutline->setChecked(v.outline);
    RxOutlineWidth->setValue(v.borderWidth);
    btnOutlineColor->setColour(v.borderColour);
    m_fillEffects->setVisible(v.outlinePage);
    lblRound->setVisible(v.kind == ctRoundRect);
    rseRound->setVisible(v.kind == ctRoundRect);
    rseRound->setValue(v.radius);
    updateFillFace();
    chkTxtToPic->setChecked(v.txtToPic);
    edtTxtAlt->setText(v.alt);
    edtImage->setText(v.file);
    edtImageAlt->setText(v.alt);
    lblImageSize->setText(QStringLiteral("%1 x %2 pixels").arg(v.originWidth).arg(v.originHeight));
    chkImageExport->setChecked(v.exportChecked);
    edtImageExport->setText(v.exportName);
    edtFlash->setText(v.file);
    cbWmode->setCurrentIndex(v.wmode);
    chkLoopMovie->setChecked(v.loop);
    chkAutoPlay->setChecked(v.autoplay);
    edtFlashVars->setText(v.flashVars);
    chkFlashExport->setChecked(v.exportChecked);
    edtFlashExport->setText(v.exportName);
    cbBehavior->setCurrentIndex(v.behavior);
    // direction must lie in 0 to 3, the positions of the four buttons.
    btnDirection[v.direction]->setChecked(true);
    seDelay->setValue(v.scrollDelay);
    seAmount->setValue(v.scrollAmount);
    seLoop->setValue(v.loopCount);
    seHrSize->setValue(v.hrSize);
    chkShading->setChecked(v.shading);
    btnRuleColor->setColour(v.ruleColour);
    chkUsingImage->setChecked(v.usingImage);
    // The rule image field shows the file only while the rule uses an image.
    edtRuleImage->setText(v.usingImage ? v.file : QString());
    chkNoLimit->setChecked(v.noLimit);
    edtBookName->setText(v.bookName);
    // Form
    m_formPages->setCurrentIndex(v.formType == 1 ? 0 : 1);
    edtFormName->setText(v.formName);
    cbFormTarget->setEditText(v.formTarget);
    edtAction->setText(v.action);
    cbMethod->setCurrentIndex(v.method);
    edtEnctype->setText(v.enctype);
    cbBelongsTo->clear();
    // Each pair adds its second member as an item, so belongsTo is an index into pageForms' order.
    for (const auto &form : v.pageForms)
        cbBelongsTo->addItem(form.second);
    cbBelongsTo->setCurrentIndex(v.belongsTo);
    // The field page shows the same stored name as the form page, and the stored value both in the
    // line edit and the memo.
    edtFieldName->setText(v.formName);
    edtFieldValue->setText(v.formValue);
    memoValue->setPlainText(v.formValue);
    cbButtonType->setCurrentIndex(v.buttonType);
    edtMaxLength->setText(v.maxLength);
    cbInputType->setCurrentIndex(v.inputType);
    cbInitialState->clear();
    // For formType 6 the two states read Not selected and Selected, otherwise Unchecked and
    // Checked; either way index 1 means checked.
    if (v.formType == 6)
        cbInitialState->addItems({QStringLiteral("Not selected"), QStringLiteral("Selected")});
    else
        cbInitialState->addItems({QStringLiteral("Unchecked"), QStringLiteral("Checked")});
    cbInitialState->setCurrentIndex(v.checked ? 1 : 0);
    edtFieldImage->setText(v.file);
    lblFieldImageSize->setText(
        QStringLiteral("%1 x %2 pixels").arg(v.originWidth).arg(v.originHeight));
    chkFieldExport->setChecked(v.exportChecked);
    edtFieldExport->setText(v.exportName);
    ShowPairs(lvOptions, v.options);
    // Rows of the field page that the field type does not use are hidden.
    auto showRow = [this](QWidget *w, bool on) { m_fieldForm->setRowVisible(w, on); };
    // For example formType 3 shows the value, max length and input type rows and hides the button
    // type, memo, initial state, image rows and options list; formType 1 uses the form page, which
    // has none of these rows.
    const int t = v.formType;
    showRow(edtFieldValue, t == 2 || t == 3 || t == 5 || t == 6 || t == 8);
    showRow(cbButtonType, t == 2);
    showRow(edtMaxLength, t == 3);
    showRow(cbInputType, t == 3);
    showRow(memoValue, t == 4);
    showRow(cbInitialState, t == 5 || t == 6);
    m_fieldForm->setRowVisible(m_fieldImageRow, t == 7);
    showRow(lblFieldImageSize, t == 7);
    showRow(chkFieldExport, t == 7);
    // Hiding the list's box hides the list and its buttons together.
    lvOptions->parentWidget()->setVisible(t == 9);
    // Plug-in
    edtPlugSrc->setText(v.file);
    edtNoEmbed->setText(v.noembed);
    edtCodebase->setText(v.pluginAddress);
    chkHideEmbed->setChecked(v.hideEmbed);
    chkAutoStart->setChecked(v.autoStart);
    chkPlugLoop->setChecked(v.embedLoop);
    // The Show Controls box is visible only when the values ask for it, but its checked state is
    // loaded either way.
    chkShowControls->setVisible(v.showControlsShown);
    chkShowControls->setChecked(v.showControls);
    ShowPairs(lvParams, v.params);
    // Called explicitly because the setters above emit no signal when a value does not change, so
    // the toggled handlers alone would not refresh the enabling.
    updateEnabling();
}

void TfrmComProperty::updateEnabling()
{
    // Border width and colour are usable only with a border style other than the first in the
    // list.
    const bool border = cbBorderStyle->currentIndex() != 0;
    RxBorderWidth->setEnabled(border);
    btnBorderColor->setEnabled(border);
    RxOutlineWidth->setEnabled(cbOutline->isChecked());
    btnOutlineColor->setEnabled(cbOutline->isChecked());
    edtTxtAlt->setEnabled(chkTxtToPic->isChecked());
    edtImageExport->setEnabled(chkImageExport->isChecked());
    edtFlashExport->setEnabled(chkFlashExport->isChecked());
    edtFieldExport->setEnabled(chkFieldExport->isChecked());
    edtRuleImage->setEnabled(chkUsingImage->isChecked());
    btnRuleBrowse->setEnabled(chkUsingImage->isChecked());
}

void TfrmComProperty::updateFillFace()
{
    const TComponentPropertyValues &v = m_values;
    // Style 0 is a plain fill shown as its colour; any other style clears the colour swatch and
    // shows a 36 x 14 picture of the effect instead.
    if (v.fillStyle == 0) {
        btnFillColor->setColour(v.fillColour);
        return;
    }
    btnFillColor->setColour(kNoColor);
    btnFillColor->setFace(
        FillFacePixmap(v.fillStyle, v.fromColour, v.toColour, v.fillPicture, QSize(36, 14)));
}

void TfrmComProperty::ReadControls()
{
    TComponentPropertyValues &v = m_values;
    v.left = edtLeft->text();
    v.top = edtTop->text();
    v.width = edtWidth->text();
    v.height = edtHeight->text();
    // Both pages write into the same borderWidth and borderColour and only the page in use is
    // read; with the outline page the border style keeps its loaded value.
    if (v.outlinePage) {
        v.outline = cbOutline->isChecked();
        v.borderWidth = RxOutlineWidth->value();
        v.borderColour = btnOutlineColor->colour();
    } else {
        v.borderStyle = cbBorderStyle->currentIndex();
        v.borderWidth = RxBorderWidth->value();
        v.borderColour = btnBorderColor->colour();
    }
    // Read for every kind, even while the round box is hidden; it then gives back the loaded
    // radius, clamped to 1 to 999 by the spin box.
    v.radius = rseRound->value();
    // Only the page of the element's kind is read, so shared values such as file come from the
    // right page; kinds not listed keep only the General and border values.
    switch (v.kind) {
    case ctText:
    case ctTable:
        v.txtToPic = chkTxtToPic->isChecked();
        v.alt = edtTxtAlt->text();
        break;
    case ctImage:
        v.file = edtImage->text();
        v.alt = edtImageAlt->text();
        v.exportChecked = chkImageExport->isChecked();
        v.exportName = edtImageExport->text();
        break;
    case ctFlash:
        v.file = edtFlash->text();
        v.wmode = cbWmode->currentIndex();
        v.loop = chkLoopMovie->isChecked();
        v.autoplay = chkAutoPlay->isChecked();
        v.flashVars = edtFlashVars->text();
        v.exportChecked = chkFlashExport->isChecked();
        v.exportName = edtFlashExport->text();
        break;
    case ctMarquee:
        v.behavior = cbBehavior->currentIndex();
        // The checked button's position becomes the direction; with none checked the old direction
        // stays.
        for (int i = 0; i < 4; ++i)
            if (btnDirection[i]->isChecked())
                v.direction = i;
        v.scrollDelay = seDelay->value();
        v.scrollAmount = seAmount->value();
        v.loopCount = seLoop->value();
        break;
    case ctHr:
        v.hrSize = seHrSize->value();
        v.shading = chkShading->isChecked();
        v.ruleColour = btnRuleColor->colour();
        v.usingImage = chkUsingImage->isChecked();
        v.file = edtRuleImage->text();
        break;
    case ctHtml:
        v.noLimit = chkNoLimit->isChecked();
        break;
    case ctForm:
        // formType 1 reads only the form settings and leaves the switch here.
        if (v.formType == 1) {
            v.formName = edtFormName->text();
            v.formTarget = cbFormTarget->currentText();
            v.action = edtAction->text();
            v.method = cbMethod->currentIndex();
            v.enctype = edtEnctype->text();
            break;
        }
        v.belongsTo = cbBelongsTo->currentIndex();
        v.formName = edtFieldName->text();
        // Every other field type reads all field controls, hidden ones included; the value comes
        // from the memo for formType 4 and from the line edit otherwise.
        v.formValue = v.formType == 4 ? memoValue->toPlainText() : edtFieldValue->text();
        v.buttonType = cbButtonType->currentIndex();
        v.maxLength = edtMaxLength->text();
        v.inputType = cbInputType->currentIndex();
        v.checked = cbInitialState->currentIndex() == 1;
        v.file = edtFieldImage->text();
        v.exportChecked = chkFieldExport->isChecked();
        v.exportName = edtFieldExport->text();
        v.options = ReadPairs(lvOptions);
        break;
    case ctBookmark:
        v.bookName = edtBookName->text();
        break;
    case ctEmbed:
        v.file = edtPlugSrc->text();
        v.noembed = edtNoEmbed->text();
        v.pluginAddress = edtCodebase->text();
        v.hideEmbed = chkHideEmbed->isChecked();
        v.autoStart = chkAutoStart->isChecked();
        v.embedLoop = chkPlugLoop->isChecked();
        v.showControls = chkShowControls->isChecked();
        v.params = ReadPairs(lvParams);
        break;
    default:
        break;
    }
}

void TfrmComProperty::accept()
{
    ReadControls();
    // An empty message means the values pass; any other message keeps the dialog open.
    const QString message = TComponentPropertyRules::CheckValues(m_values);
    if (!message.isEmpty()) {
        // The cleaned name is shown; OK again stores it.
        ShowMessageBox(message);
        // All three export fields get the name, since it is one shared value.
        edtImageExport->setText(m_values.exportName);
        edtFlashExport->setText(m_values.exportName);
        edtFieldExport->setText(m_values.exportName);
        return;
    }
    // Without a loaded element, OK only closes; otherwise the element is written before the dialog
    // closes, so it is already changed when exec returns.
    if (m_element)
        TComponentPropertyRules::Write(m_values, *m_element);
    QDialog::accept();
}
