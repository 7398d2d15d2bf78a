#pragma once

class TElementEditors;

// Registers the editors of scripts, HTML code, rollover images, inline frames, slide shows,
// published files and tables, for insert and edit.
void RegisterContentEditors(TElementEditors &editors);
