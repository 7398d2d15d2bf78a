#pragma once

#include <QString>

#include <functional>

class TElementEditors;
class TfrmBrowseImage;

// Registers the navigation bar and art text editors, for insert and edit.
void RegisterGraphicEditors(TElementEditors &editors);

// The image library window of the run (made on first use, over the data folder's Resource/).
TfrmBrowseImage &ImageLibraryWindow();
// The editing window that library pictures go to; an empty function when it closes. Also
// makes "From library..." show the window.
void SetImageLibraryTarget(std::function<bool(const QString &path, bool asBackground)> insert);
