#pragma once

class TElementEditors;

// Registers the editors of scripts, HTML code, rollover images, inline frames, slide shows
// and published files, for insert and edit.
void RegisterContentEditors(TElementEditors &editors);
