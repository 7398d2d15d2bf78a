#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class TEditDocument;
class TSurfaceController;

// The geometry rules of the Arrange commands, on plain boxes: the first box is the reference
// (the element selected first); the result has one box per input, in the same order.
namespace Arrange {

enum QuickAlign { AlignLeft, AlignRight, AlignTop, AlignBottom };
// Choices of the "Alignment" dialog, per axis.
enum AlignChoice { NoChange = 0, Sides = 1, Centers = 2, FarSides = 3, SpaceEqually = 4 };
// Choices of the "Size" dialog, per axis.
enum SizeChoice { SizeNoChange = 0, Smallest = 1, Largest = 2, Typed = 3 };

// One element alone goes to the screen's edge (the screen, not the page).
QList<QRect> QuickAligned(const QList<QRect> &boxes, QuickAlign how, QSize screen);
QList<QRect> Aligned(const QList<QRect> &boxes, int horizontal, int vertical);
// The left (top) edges spaced equally between the outermost ones, three boxes or more; the
// steps are single precision, rounded half to even as the page stores whole pixels.
QList<int> SpacedEqually(const QList<int> &edges);
QList<QRect> Sized(const QList<QRect> &boxes, int widthChoice, int heightChoice,
                   const QString &widthText, const QString &heightText);
// The typed size: text that is not a number, or a number below 1, gives 1.
int TypedSize(const QString &text);
QString QuickAlignCaption(QuickAlign how);

} // namespace Arrange

// The Arrange menu and the lock commands on the selection of the surface. Aligns and sizes
// change the view, commit it and record one step; group and lock change attributes only and
// record a step of their own ("Group", "UnGroup", "Lock", "Unlock"), so that undo takes back
// exactly them.
class TArrangeCommands
{
public:
    TArrangeCommands(TEditDocument &document, TSurfaceController &controller);

    // The pixel size of the user's screen (the quick aligns of a single element use it).
    std::function<QSize()> screenSize;

    bool quickAlign(Arrange::QuickAlign how);
    bool align(int horizontal, int vertical);
    bool size(int widthChoice, int heightChoice, const QString &widthText,
              const QString &heightText);
    bool group();
    bool unGroup();
    bool lock(bool locked);
    bool lockAll(bool locked);

private:
    QList<QRect> entryBoxes() const;
    void showBoxes(const QList<QRect> &boxes);

    TEditDocument &m_doc;
    TSurfaceController &m_controller;
};
