/*
 * Holds the Fill Effects choices between reading an element and writing it back. LoadFill attaches
 * the element and takes its colours, style and picture; the Choose and Set methods follow the
 * user; ReadPicture checks the picture and caches its bytes before OK; Apply writes the colours
 * and either the gradient style or the picture. m_bytesOf records which path m_pictureBytes came
 * from, so each path is read once.
 */
#include "FillEffectRules.h"

#include "dwWebComponent.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

void TFillEffectRules::SetFillStyle(int style)
{
    // -1 selects the picture page and keeps the last gradient choice; 1..18 give group and
    // variant, e.g. style 7 gives group 1, variant 2, and style 18 gives group 4, variant 1.
    if (style == -1) {
        m_picturePage = true;
        return;
    }
    if (style < 1 || style > 18)
        return; // not a gradient style: the defaults stay
    m_picturePage = false;
    m_group = (style - 1) / 4;
    m_variant = (style - 1) % 4;
}

void TFillEffectRules::LoadFill(TXMLWebComponent &element)
{
    m_element = &element;
    // An empty colour attribute keeps the current colour, and fromcolor goes through SetFromColor,
    // so kNoColor turns white; fillstyle 0 keeps the current style.
    if (!element.GetAttr("fromcolor").isEmpty())
        SetFromColor(HtmlToColor(element.GetAttr("fromcolor")));
    if (!element.GetAttr("tocolor").isEmpty())
        m_to = HtmlToColor(element.GetAttr("tocolor"));
    const int style = element.GetInt("fillstyle");
    if (style != 0)
        SetFillStyle(style);
    // Path and mode are taken only when the picture page is on after the style is applied.
    if (m_picturePage) {
        m_picture = element.GetAttr("fillimage");
        m_stretched = element.GetInt("fillmode") != 0;
    }
}

void TFillEffectRules::ChooseGroup(int group)
{
    if (group < 0 || group > 4)
        return;
    m_group = group;
    // The last group has two variants only.
    if (m_group == 4 && m_variant > 1)
        m_variant = 1;
}

void TFillEffectRules::ChooseVariant(int variant)
{
    if (variant >= 0 && variant < SampleCount())
        m_variant = variant;
}

int TFillEffectRules::FillStyleResult() const
{
    return m_picturePage ? -1 : m_group * 4 + m_variant + 1;
}

QString TFillEffectRules::ReadPicture()
{
    // Nothing to do without a path, or when the cached bytes already belong to this path.
    if (m_picture.isEmpty() || m_bytesOf == m_picture)
        return QString();
    QFile file(m_picture);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open file \"%1\". %2").arg(m_picture, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read file \"%1\". %2").arg(m_picture, file.errorString());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The format comes from the bytes, not the extension; only a successful decode records bytes
    // and path.
    reader.setDecideFormatFromContent(true);
    if (reader.read().isNull())
        return QStringLiteral("Cannot read the picture %1: %2")
            .arg(m_picture, reader.errorString());
    m_bytesOf = m_picture;
    m_pictureBytes = bytes;
    return QString();
}

void TFillEffectRules::Apply()
{
    if (!m_element)
        return;
    TXMLWebComponent &e = *m_element;
    e.SetAttr("fromcolor", ColorToHtml(m_from));
    e.SetAttr("tocolor", ColorToHtml(m_to));
    if (m_picturePage) {
        // A file not yet read by ReadPicture is read here raw, without decoding.
        if (QFileInfo(m_picture).isFile() && m_bytesOf != m_picture) {
            QFile file(m_picture);
            if (file.open(QIODevice::ReadOnly)) {
                m_pictureBytes = file.readAll();
                m_bytesOf = m_picture;
            }
        }
        // A file that cannot be read leaves the stored picture.
        if (!m_picture.isEmpty() && m_bytesOf == m_picture) {
            e.SetAttr("fillimage", m_picture);
            e.SetAttr("fillimagedata", BytesToBase64Text(m_pictureBytes));
        }
        e.SetInt("fillstyle", -1);
        e.SetInt("fillmode", m_stretched ? 1 : 0);
    } else {
        e.SetInt("fillstyle", FillStyleResult());
    }
}
