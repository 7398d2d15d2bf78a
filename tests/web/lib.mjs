// What the page checkers share: finding the pages to check, starting Debian's Chromium once,
// and opening a written page so that everything it shows has arrived.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

export const here = path.dirname(fileURLToPath(import.meta.url));

export const isPage = (name) => /\.html?$/i.test(name);

// "1 page", "2 pages".
export const plural = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;

// The addresses of stopped requests, for a summary line.
export const someOf = (urls) => [...new Set(urls)].slice(0, 5).join(', ');

// The pages under a folder, at any depth, sorted; each as an absolute path.
export function pagesUnder(folder) {
    const found = [];
    const walk = (dir) => {
        for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
            const full = path.join(dir, entry.name);
            if (entry.isDirectory())
                walk(full);
            else if (entry.isFile() && isPage(entry.name))
                found.push(full);
        }
    };
    walk(folder);
    return found.sort();
}

// Folders are searched for pages; files are taken as they are. A name that is neither throws.
export function collectPages(args) {
    const pages = [];
    for (const arg of args) {
        const full = path.resolve(arg);
        let stat;
        try {
            stat = fs.statSync(full);
        } catch {
            throw new Error(`no such file or folder: ${arg}`);
        }
        if (stat.isDirectory())
            pages.push(...pagesUnder(full));
        else
            pages.push(full);
    }
    return [...new Set(pages)];
}

// Name of a page as the reports show it: relative to the working folder when inside it.
export function shownName(file) {
    const rel = path.relative(process.cwd(), file);
    return rel && !rel.startsWith('..') && !path.isAbsolute(rel) ? rel : file;
}

export function browserPath() {
    return process.env.QUILL_CHROMIUM || '/usr/bin/chromium';
}

// Only this machine is reached: file, data and blob addresses and the loopback range. Any
// other request is stopped before it leaves; should one slip past (a web socket, say), its host
// name does not resolve and its connection goes to a closed port of this machine.
const localHosts = new Set(['127.0.0.1', 'localhost', '[::1]']);
export function isLocalUrl(url) {
    let parsed;
    try {
        parsed = new URL(url);
    } catch {
        return false;
    }
    if (['file:', 'data:', 'blob:', 'about:'].includes(parsed.protocol))
        return true;
    return localHosts.has(parsed.hostname) || /^127\.\d+\.\d+\.\d+$/.test(parsed.hostname);
}

// Chromium with one context whose window is `width` × 800 CSS pixels.
export async function launchBrowser({ width = 1280 } = {}) {
    const args = [
        '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1',
        '--proxy-server=http://127.0.0.1:9',
        '--disable-background-networking',
        '--disable-component-update',
        '--no-first-run',
        '--font-render-hinting=none',
    ];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');
    const executablePath = browserPath();
    if (!fs.existsSync(executablePath))
        throw new Error(`Chromium not found at ${executablePath} (scripts/install-deps)`);
    const browser = await chromium.launch({ executablePath, headless: true, args });
    const context = await browser.newContext({
        viewport: { width, height: 800 },
        deviceScaleFactor: 1,
        serviceWorkers: 'block',
    });
    const blocked = [];
    await context.route('**/*', (route) => {
        const url = route.request().url();
        if (isLocalUrl(url))
            return route.continue();
        blocked.push(url);
        return route.abort('blockedbyclient');
    });
    // A page's script may open dialogs; they would stop the page until answered.
    context.on('page', (page) => page.on('dialog', (dialog) => dialog.dismiss().catch(() => {})));
    return { browser, context, blocked };
}

// Loads a page into a tab and waits for the load event, the fonts and every picture.
// Pictures waiting for a scroll load at once. Throws when the page cannot be loaded.
export async function loadPage(page, file, { timeout = 20000 } = {}) {
    page.setDefaultTimeout(timeout);
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load', timeout });
    await page.evaluate(async () => {
        for (const img of document.querySelectorAll('img[loading="lazy"]'))
            img.loading = 'eager';
        await document.fonts.ready;
        await Promise.all(
            [...document.images].map((img) =>
                img.complete
                    ? null
                    : new Promise((done) => {
                          img.addEventListener('load', done, { once: true });
                          img.addEventListener('error', done, { once: true });
                      })));
    });
}

// One tab reused page after page (a new tab costs more than a load); after a failure the tab
// is replaced, so that one broken page cannot spoil the next.
export class Tab {
    constructor(context) {
        this.context = context;
        this.page = null;
    }

    async load(file, options) {
        if (!this.page)
            this.page = await this.context.newPage();
        try {
            await loadPage(this.page, file, options);
        } catch (error) {
            await this.discard();
            throw error;
        }
        return this.page;
    }

    async discard() {
        if (this.page)
            await this.page.close().catch(() => {});
        this.page = null;
    }
}

export function writeJson(file, value) {
    fs.mkdirSync(path.dirname(path.resolve(file)), { recursive: true });
    fs.writeFileSync(file, JSON.stringify(value, null, 2) + '\n');
}

// A small argument reader: `--name value`, `--flag`, the rest positional. Unknown options
// throw so that a mistyped one is not taken for a page.
export function readArgs(argv, { flags = [], values = [] }) {
    const options = {};
    const positional = [];
    for (let i = 0; i < argv.length; ++i) {
        const arg = argv[i];
        if (arg === '--') {
            positional.push(...argv.slice(i + 1));
            break;
        }
        if (!arg.startsWith('--')) {
            positional.push(arg);
            continue;
        }
        const [name, inline] = arg.slice(2).split(/=(.*)/s, 2);
        if (flags.includes(name) && inline === undefined) {
            options[name] = true;
        } else if (values.includes(name)) {
            const value = inline !== undefined ? inline : argv[++i];
            if (value === undefined)
                throw new Error(`--${name} needs a value`);
            options[name] = value;
        } else {
            throw new Error(`unknown option ${arg}`);
        }
    }
    return { options, positional };
}
