#!/usr/bin/env node
// Compares two written copies of one site pixel by pixel: the Classic HTML pages and the
// standards pages must look the same on a desktop.
//
//   node tests/web/parity.mjs [options] CLASSIC-FOLDER STANDARDS-FOLDER
//
//   --masks FILE       JSON object: page file name (relative to the folder) -> element ids
//                      whose boxes are left out of the comparison (scripts, media, marquees…);
//                      an id no element has is looked up as an element name (frames)
//   --out FOLDER       where the report and the pictures of failed pages go
//                      (default: ./parity-report)
//   --json FILE        the JSON report (default: OUT/parity.json)
//   --tolerance N      a pixel differs when a channel differs by more than N (default 16)
//   --max-share P      a page fails when more than P percent of its pixels differ (default 0.5)
//   --width W          viewport width in CSS pixels (default 1280)
//
// Each page is shot whole at the viewport width in both folders once the load event, the
// fonts and the pictures are in and with animations held. The masked boxes, measured on the
// classic page, are painted one solid colour in both shots. Shots of different sizes are
// compared over the larger one; the area only one of them has counts as different. A failed
// page leaves NAME.classic.png, NAME.standards.png and NAME.diff.png in OUT. Exit status: 0
// when every page matches, 1 when one differs or is missing, 2 when the run could not start.

import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import {
    launchBrowser, pagesUnder, plural, readArgs, someOf, Tab, writeJson,
} from './lib.mjs';

const usage = 'usage: parity.mjs [--masks FILE] [--out FOLDER] [--json FILE] [--tolerance N] '
    + '[--max-share PERCENT] [--width W] CLASSIC-FOLDER STANDARDS-FOLDER';

const holdStill = '*, *::before, *::after { animation-play-state: paused !important; '
    + 'animation-delay: 0s !important; transition: none !important; '
    + 'caret-color: transparent !important; }';
const maskColour = [255, 0, 255, 255];
// Pictures for people to look at: written fast rather than small.
const quickPng = { deflateLevel: 1, filterType: 1 };

// Shoots one page whole in `tab`. Masked boxes are measured here when `ids` is given.
async function shoot(tab, file, ids) {
    const page = await tab.load(file);
    await page.addStyleTag({ content: holdStill });
    // Marquees move by script, not by animation.
    await page.evaluate(() => {
        for (const marquee of document.querySelectorAll('marquee'))
            marquee.stop?.();
        for (const media of document.querySelectorAll('video, audio'))
            media.pause?.();
    });
    let boxes = null;
    let absent = [];
    if (ids) {
        const measured = await page.evaluate((wanted) => {
            const found = [];
            const missing = [];
            for (const id of wanted) {
                // Frames carry the element's id as their name.
                const element = document.getElementById(id) ?? document.getElementsByName(id)[0];
                if (!element) {
                    missing.push(id);
                    continue;
                }
                const r = element.getBoundingClientRect();
                found.push({
                    id,
                    x: r.left + window.scrollX,
                    y: r.top + window.scrollY,
                    width: r.width,
                    height: r.height,
                });
            }
            return { found, missing };
        }, ids);
        boxes = measured.found;
        absent = measured.missing;
    }
    const shot = await page.screenshot({
        fullPage: true, animations: 'disabled', caret: 'hide', type: 'png',
    });
    return { png: PNG.sync.read(shot), boxes, absent };
}

function paintBoxes(png, boxes) {
    for (const box of boxes) {
        const x0 = Math.max(0, Math.floor(box.x));
        const y0 = Math.max(0, Math.floor(box.y));
        const x1 = Math.min(png.width, Math.ceil(box.x + box.width));
        const y1 = Math.min(png.height, Math.ceil(box.y + box.height));
        for (let y = y0; y < y1; ++y) {
            for (let x = x0; x < x1; ++x) {
                const at = (y * png.width + x) * 4;
                png.data[at] = maskColour[0];
                png.data[at + 1] = maskColour[1];
                png.data[at + 2] = maskColour[2];
                png.data[at + 3] = maskColour[3];
            }
        }
    }
}

const isMask = (data, at) => data[at] === maskColour[0] && data[at + 1] === maskColour[1] &&
    data[at + 2] === maskColour[2];

// Counts differing pixels over the larger of the two sizes and draws the difference: the
// classic shot faded, differing pixels red, area only one shot has orange, masked boxes
// pale blue.
function comparePngs(a, b, tolerance) {
    const width = Math.max(a.width, b.width);
    const height = Math.max(a.height, b.height);
    const diff = new PNG({ width, height });
    let differing = 0;
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const out = (y * width + x) * 4;
            const inA = x < a.width && y < a.height;
            const inB = x < b.width && y < b.height;
            let differs;
            let masked = false;
            let shade = 255;
            if (!inA || !inB) {
                differs = true;
            } else {
                const pa = (y * a.width + x) * 4;
                const pb = (y * b.width + x) * 4;
                differs = false;
                for (let c = 0; c < 4; ++c) {
                    if (Math.abs(a.data[pa + c] - b.data[pb + c]) > tolerance) {
                        differs = true;
                        break;
                    }
                }
                const grey = a.data[pa] * 0.3 + a.data[pa + 1] * 0.59 + a.data[pa + 2] * 0.11;
                shade = Math.round(255 - (255 - grey) * 0.25);
                masked = isMask(a.data, pa) && isMask(b.data, pb);
            }
            if (masked) {
                diff.data[out] = 200;
                diff.data[out + 1] = 220;
                diff.data[out + 2] = 255;
            } else if (differs) {
                ++differing;
                const [r, g, bl] = inA && inB ? [230, 0, 0] : [255, 140, 0];
                diff.data[out] = r;
                diff.data[out + 1] = g;
                diff.data[out + 2] = bl;
            } else {
                diff.data[out] = shade;
                diff.data[out + 1] = shade;
                diff.data[out + 2] = shade;
            }
            diff.data[out + 3] = 255;
        }
    }
    return { width, height, differing, total: width * height, diff };
}

function readMasks(file) {
    if (!file)
        return {};
    const masks = JSON.parse(fs.readFileSync(file, 'utf8'));
    if (typeof masks !== 'object' || masks === null || Array.isArray(masks))
        throw new Error(`${file}: expected an object mapping page names to lists of element ids`);
    for (const [name, ids] of Object.entries(masks)) {
        if (!Array.isArray(ids) || !ids.every((id) => typeof id === 'string'))
            throw new Error(`${file}: the entry for ${name} must be a list of element ids`);
    }
    return masks;
}

const pictureName = (name) => name.replace(/[\\/]/g, '__').replace(/\.html?$/i, '');

async function main() {
    let parsed;
    try {
        parsed = readArgs(process.argv.slice(2), {
            flags: ['help'],
            values: ['masks', 'out', 'json', 'tolerance', 'max-share', 'width'],
        });
    } catch (error) {
        console.error(`parity: ${error.message}\n${usage}`);
        return 2;
    }
    const { options, positional } = parsed;
    if (options.help) {
        console.log(usage);
        return 0;
    }
    if (positional.length !== 2) {
        console.error(usage);
        return 2;
    }
    const [classicDir, standardsDir] = positional.map((p) => path.resolve(p));
    for (const dir of [classicDir, standardsDir]) {
        if (!fs.existsSync(dir) || !fs.statSync(dir).isDirectory()) {
            console.error(`parity: not a folder: ${dir}`);
            return 2;
        }
    }
    const tolerance = Number(options.tolerance ?? 16);
    const maxShare = Number(options['max-share'] ?? 0.5);
    const width = Number(options.width ?? 1280);
    if (![tolerance, maxShare, width].every(Number.isFinite) || width < 1) {
        console.error(`parity: --tolerance, --max-share and --width take numbers\n${usage}`);
        return 2;
    }
    let masks;
    try {
        masks = readMasks(options.masks);
    } catch (error) {
        console.error(`parity: cannot read the masks: ${error.message}`);
        return 2;
    }
    const outDir = path.resolve(options.out ?? 'parity-report');
    fs.mkdirSync(outDir, { recursive: true });
    const jsonFile = options.json ? path.resolve(options.json) : path.join(outDir, 'parity.json');

    const relative = (dir) => pagesUnder(dir).map(
        (file) => path.relative(dir, file).split(path.sep).join('/'));
    const classicPages = relative(classicDir);
    const standardsPages = new Set(relative(standardsDir));
    const names = [...new Set([...classicPages, ...standardsPages])].sort();
    if (names.length === 0) {
        console.error(`parity: no .html page in ${classicDir} or ${standardsDir}`);
        return 2;
    }

    const started = Date.now();
    let launched;
    try {
        launched = await launchBrowser({ width });
    } catch (error) {
        console.error(`parity: cannot start Chromium: ${error.message}`);
        return 2;
    }
    const { browser, context, blocked } = launched;
    const comparePage = async (tab, name) => {
        const result = { page: name };
        if (!classicPages.includes(name) || !standardsPages.has(name)) {
            result.status = 'missing';
            const side = classicPages.includes(name) ? 'classic' : 'standards';
            result.detail = `only in the ${side} folder`;
            return result;
        }
        try {
            const ids = masks[name] ?? [];
            const classic = await shoot(tab, path.join(classicDir, name), ids);
            const standards = await shoot(tab, path.join(standardsDir, name), null);
            paintBoxes(classic.png, classic.boxes);
            paintBoxes(standards.png, classic.boxes);
            const compared = comparePngs(classic.png, standards.png, tolerance);
            const share = (100 * compared.differing) / compared.total;
            Object.assign(result, {
                status: share > maxShare ? 'differs' : 'same',
                classicSize: [classic.png.width, classic.png.height],
                standardsSize: [standards.png.width, standards.png.height],
                differingPixels: compared.differing,
                differingPercent: Math.round(share * 1000) / 1000,
                masked: classic.boxes.map((b) => b.id),
                masksNotFound: classic.absent,
            });
            if (result.status === 'differs') {
                const base = path.join(outDir, pictureName(name));
                result.pictures = {
                    classic: `${base}.classic.png`,
                    standards: `${base}.standards.png`,
                    diff: `${base}.diff.png`,
                };
                const save = (file, png) => fs.writeFileSync(file, PNG.sync.write(png, quickPng));
                save(result.pictures.classic, classic.png);
                save(result.pictures.standards, standards.png);
                save(result.pictures.diff, compared.diff);
            }
        } catch (error) {
            result.status = 'error';
            result.detail = error.message.split('\n')[0];
            await tab.discard();
        }
        return result;
    };
    // One tab, one page after the other: whole-page shots taken side by side in two tabs of
    // one browser come out with parts of the page repeated.
    const results = [];
    const tab = new Tab(context);
    try {
        for (const name of names)
            results.push(await comparePage(tab, name));
    } finally {
        await browser.close();
    }

    for (const r of results) {
        if (r.status === 'same') {
            console.log(`ok   ${r.page}  ${r.differingPercent}% of pixels differ`);
            continue;
        }
        if (r.status === 'missing' || r.status === 'error') {
            console.log(`FAIL ${r.page}  ${r.status}: ${r.detail}`);
            continue;
        }
        const [cw, ch] = r.classicSize;
        const [sw, sh] = r.standardsSize;
        console.log(`FAIL ${r.page}  ${r.differingPercent}% of pixels differ `
            + `(${r.differingPixels} px; more than ${maxShare}% fails)`);
        if (cw !== sw || ch !== sh)
            console.log(`       sizes differ: classic ${cw}x${ch}, standards ${sw}x${sh}`);
        console.log(`       classic:   ${r.pictures.classic}`);
        console.log(`       standards: ${r.pictures.standards}`);
        console.log(`       diff:      ${r.pictures.diff}`);
    }
    for (const r of results) {
        if (r.masksNotFound && r.masksNotFound.length)
            console.log(`note ${r.page}: masked ids not on the classic page: `
                + r.masksNotFound.join(', '));
    }
    const failed = results.filter((r) => r.status !== 'same');
    const seconds = Math.round((Date.now() - started) / 100) / 10;
    writeJson(jsonFile, {
        classic: classicDir,
        standards: standardsDir,
        tolerance,
        maxPercent: maxShare,
        width,
        seconds,
        blockedRequests: blocked,
        pages: results,
    });
    console.log('');
    console.log(`Compared ${plural(results.length, 'page')} in ${seconds} s: `
        + `${results.length - failed.length} same, ${failed.length} failed`);
    if (blocked.length)
        console.log(`  requests to other hosts stopped: ${blocked.length} (${someOf(blocked)})`);
    console.log(`  report: ${jsonFile}`);
    console.log(failed.length ? 'RESULT: FAIL' : 'RESULT: PASS');
    return failed.length ? 1 : 0;
}

process.exitCode = await main();
