#!/usr/bin/env node
// Judges written pages with the checkers people use: the W3C Nu HTML checker for the markup
// and axe-core in headless Chromium for accessibility (WCAG 2.1 A and AA rules).
//
//   node tests/web/check-pages.mjs [options] PAGE-OR-FOLDER...
//
//   --json FILE     also write the whole report as JSON
//   --warnings      also ask Nu for its warnings, listed apart (they never fail the run)
//   --fail-on-axe   axe violations fail the run too (by default they are only reported)
//   --no-axe        markup only: Chromium is not started
//
// Folders are searched for .html and .htm files at any depth. One Nu process checks every
// page and one Chromium opens them all. Exit status: 0 when Nu found no error (and, with
// --fail-on-axe, axe no violation), 1 when it did, 2 when a checker could not run.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
    collectPages, here, launchBrowser, plural, readArgs, shownName, someOf, Tab, writeJson,
} from './lib.mjs';

const vnuJar = path.join(here, 'node_modules/vnu-jar/build/dist/vnu.jar');
const axeScript = path.join(here, 'node_modules/axe-core/axe.min.js');
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

const usage = 'usage: check-pages.mjs [--json FILE] [--warnings] [--fail-on-axe] [--no-axe] '
    + 'PAGE-OR-FOLDER...';

class ToolError extends Error {}

// Runs Nu once over every page; resolves to its messages grouped by page.
function runNu(pages, withWarnings) {
    const args = ['-jar', vnuJar, '--format', 'json', '--stdout'];
    if (!withWarnings)
        args.push('--errors-only');
    args.push('--', ...pages);
    return new Promise((resolve, reject) => {
        const java = process.env.QUILL_JAVA || 'java';
        const child = spawn(java, args, { stdio: ['ignore', 'pipe', 'pipe'] });
        const out = [];
        const err = [];
        child.stdout.on('data', (chunk) => out.push(chunk));
        child.stderr.on('data', (chunk) => err.push(chunk));
        child.on('error', (error) => {
            reject(new ToolError(`cannot start ${java}: ${error.message}`));
        });
        child.on('close', (code) => {
            const text = Buffer.concat(out).toString('utf8');
            let report;
            try {
                report = JSON.parse(text);
            } catch {
                const said = (Buffer.concat(err).toString('utf8') || text).trim().slice(0, 2000);
                reject(new ToolError(`the Nu checker gave no report (exit ${code}): ${said}`));
                return;
            }
            resolve(report);
        });
    });
}

function pageOfUrl(url) {
    if (!url)
        return null;
    try {
        return path.resolve(fileURLToPath(new URL(url)));
    } catch {
        return null;
    }
}

function nuEntry(message) {
    const entry = {
        type: message.type,
        message: message.message,
    };
    if (message.subType)
        entry.subType = message.subType;
    if (message.lastLine !== undefined)
        entry.line = message.firstLine ?? message.lastLine;
    if (message.firstColumn !== undefined || message.lastColumn !== undefined)
        entry.column = message.firstColumn ?? message.lastColumn;
    if (message.extract)
        entry.extract = message.extract;
    return entry;
}

const isNuError = (m) => m.type === 'error' || m.type === 'non-document-error';
const isNuWarning = (m) => m.type === 'info' && m.subType === 'warning';

async function runAxe(pages, results) {
    const { browser, context, blocked } = await launchBrowser();
    // axe-core comes with every document the tab loads, before the page's own scripts.
    await context.addInitScript({ path: axeScript });
    const tab = new Tab(context);
    try {
        for (const file of pages) {
            const result = results.get(file);
            try {
                const page = await tab.load(file);
                const violations = await page.evaluate(async (tags) => {
                    if (!window.axe)
                        throw new Error('axe-core did not load into the page');
                    const run = await window.axe.run(document, {
                        runOnly: { type: 'tag', values: tags },
                        resultTypes: ['violations'],
                    });
                    return run.violations.map((v) => ({
                        id: v.id,
                        impact: v.impact,
                        help: v.help,
                        tags: v.tags.filter((t) => /^wcag/.test(t)),
                        nodes: v.nodes.map((n) => ({
                            // Targets inside frames come as lists of selectors.
                            target: n.target.flat().join(' >>> '),
                            html: n.html.length > 200 ? n.html.slice(0, 200) + '…' : n.html,
                        })),
                    }));
                }, axeTags);
                result.axe = { violations };
            } catch (error) {
                result.axe = { error: error.message.split('\n')[0] };
                await tab.discard();
            }
        }
    } finally {
        await browser.close();
    }
    return blocked;
}

// One page's verdict: FAIL when it fails the run, note when it only has something to show
// (axe findings without --fail-on-axe, Nu warnings), ok otherwise; then its findings.
function printPage(result, withWarnings, failOnAxe) {
    const lines = [];
    const nuErrors = result.nu.errors;
    const nuWarnings = result.nu.warnings;
    const axe = result.axe;
    const axeCount = axe && axe.violations ? axe.violations.length : 0;
    const axeFindings = axeCount > 0 || Boolean(axe && axe.error);
    const fails = nuErrors.length > 0 || (failOnAxe && axeFindings);
    const clean = !fails && !axeFindings && (!withWarnings || nuWarnings.length === 0);
    lines.push(`${fails ? 'FAIL' : clean ? 'ok  ' : 'note'} ${result.shown}`);
    if (clean) {
        console.log(lines.join('\n'));
        return;
    }
    const where = (m) => {
        if (m.line === undefined)
            return 'page';
        return m.column !== undefined ? `line ${m.line}:${m.column}` : `line ${m.line}`;
    };
    const extract = (m) => (m.extract ? `  [${m.extract.replace(/\s+/g, ' ').trim()}]` : '');
    if (nuErrors.length) {
        lines.push(`  Nu: ${plural(nuErrors.length, 'error')}`);
        for (const m of nuErrors)
            lines.push(`    ${where(m)}: ${m.message}${extract(m)}`);
    }
    if (withWarnings && nuWarnings.length) {
        lines.push(`  Nu: ${plural(nuWarnings.length, 'warning')}`);
        for (const m of nuWarnings)
            lines.push(`    ${where(m)}: ${m.message}`);
    }
    if (axe && axe.error)
        lines.push(`  axe: could not check the page: ${axe.error}`);
    if (axeCount) {
        lines.push(`  axe: ${plural(axeCount, 'violation')}`);
        for (const v of axe.violations) {
            const shown = v.nodes.slice(0, 8).map((n) => n.target);
            const rest = v.nodes.length - shown.length;
            const more = rest > 0 ? ` … and ${rest} more` : '';
            lines.push(`    ${v.id} (${v.impact}): ${v.help}`);
            lines.push(`      at ${shown.join(', ')}${more}`);
        }
    }
    console.log(lines.join('\n'));
}

async function main() {
    let parsed;
    try {
        parsed = readArgs(process.argv.slice(2), {
            flags: ['warnings', 'fail-on-axe', 'no-axe', 'help'],
            values: ['json'],
        });
    } catch (error) {
        console.error(`check-pages: ${error.message}\n${usage}`);
        return 2;
    }
    const { options, positional } = parsed;
    if (options.help) {
        console.log(usage);
        return 0;
    }
    if (positional.length === 0) {
        console.error(usage);
        return 2;
    }
    let pages;
    try {
        pages = collectPages(positional);
    } catch (error) {
        console.error(`check-pages: ${error.message}`);
        return 2;
    }
    if (pages.length === 0) {
        console.error(`check-pages: no .html page in ${positional.join(', ')}`);
        return 2;
    }
    for (const needed of [vnuJar, axeScript]) {
        if (!fs.existsSync(needed)) {
            console.error(`check-pages: ${needed} is missing; run scripts/install-deps`);
            return 2;
        }
    }

    const started = Date.now();
    const results = new Map(pages.map((file) => [
        file, { file, shown: shownName(file), nu: { errors: [], warnings: [] } },
    ]));
    // Nu and Chromium work side by side.
    const nuRun = runNu(pages, Boolean(options.warnings));
    const axeRun = options['no-axe'] ? Promise.resolve([]) : runAxe(pages, results);
    let nuReport;
    let blocked;
    try {
        [nuReport, blocked] = await Promise.all([nuRun, axeRun]);
    } catch (error) {
        await Promise.allSettled([nuRun, axeRun]);
        console.error(`check-pages: ${error.message}`);
        return 2;
    }

    const unplaced = [];
    for (const message of nuReport.messages || []) {
        const result = results.get(pageOfUrl(message.url));
        if (!result) {
            if (isNuError(message))
                unplaced.push(nuEntry(message));
            continue;
        }
        if (isNuError(message))
            result.nu.errors.push(nuEntry(message));
        else if (isNuWarning(message))
            result.nu.warnings.push(nuEntry(message));
    }

    const all = [...results.values()];
    for (const result of all)
        printPage(result, Boolean(options.warnings), Boolean(options['fail-on-axe']));
    for (const m of unplaced)
        console.log(`FAIL Nu: ${m.message}`);

    const count = (pick) => all.reduce((sum, r) => sum + pick(r), 0);
    const nuErrors = count((r) => r.nu.errors.length) + unplaced.length;
    const nuWarnings = count((r) => r.nu.warnings.length);
    const axeViolations = count((r) => (r.axe && r.axe.violations ? r.axe.violations.length : 0));
    const axeFailed = all.filter((r) => r.axe && r.axe.error).length;
    const pagesWithNu = all.filter((r) => r.nu.errors.length).length;
    const pagesWithAxe = all.filter((r) => r.axe?.violations?.length).length;
    const summary = {
        pages: all.length,
        nuErrors,
        pagesWithNuErrors: pagesWithNu,
        nuWarnings: options.warnings ? nuWarnings : null,
        axeViolations: options['no-axe'] ? null : axeViolations,
        pagesWithAxeViolations: options['no-axe'] ? null : pagesWithAxe,
        axeUnchecked: axeFailed,
        blockedRequests: blocked,
        seconds: Math.round((Date.now() - started) / 100) / 10,
    };

    console.log('');
    console.log(`Checked ${plural(all.length, 'page')} in ${summary.seconds} s `
        + `(Nu ${nuReport.version || '?'})`);
    console.log(`  Nu errors: ${nuErrors} on ${plural(pagesWithNu, 'page')}`);
    if (options.warnings)
        console.log(`  Nu warnings: ${nuWarnings} (not counted as failures)`);
    if (!options['no-axe']) {
        console.log(`  axe violations (WCAG 2.1 A/AA): ${axeViolations} on `
            + plural(pagesWithAxe, 'page')
            + (options['fail-on-axe'] ? '' : ' (reported only; --fail-on-axe makes them fail)'));
        if (axeFailed)
            console.log(`  pages axe could not check: ${axeFailed}`);
    }
    if (blocked.length)
        console.log(`  requests to other hosts stopped: ${blocked.length} (${someOf(blocked)})`);

    if (options.json) {
        writeJson(options.json, {
            summary,
            pages: all.map(({ file, shown, nu, axe }) => ({ file, shown, nu, axe })),
            nuUnplaced: unplaced,
        });
        console.log(`  report: ${options.json}`);
    }

    const reasons = [];
    if (nuErrors > 0)
        reasons.push(plural(nuErrors, 'Nu error'));
    if (options['fail-on-axe'] && axeViolations > 0)
        reasons.push(`${plural(axeViolations, 'axe violation')} (--fail-on-axe)`);
    if (options['fail-on-axe'] && axeFailed > 0)
        reasons.push(`${plural(axeFailed, 'page')} axe could not check (--fail-on-axe)`);
    console.log(reasons.length ? `RESULT: FAIL (${reasons.join('; ')})` : 'RESULT: PASS');
    return reasons.length ? 1 : 0;
}

process.exitCode = await main();
