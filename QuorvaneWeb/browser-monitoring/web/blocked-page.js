// The blocked page. The app names the blocked visit in the page's own address ("payload": Base64 of a JSON
// object); the page shows it, runs the unlock paths the payload allows and posts each of the user's choices as
// JSON to the payload's action URL, which is the app's endpoint on loopback. Texts from the payload and from the
// app's answers are shown as text, never as markup.
"use strict";

(function () {
  const unlockMethods = {
    partnerCode: "A partner code",
    beforeScrollWait10Minutes: "A timed wait",
    mindfulPause: "A mindful pause",
    strictBlock: "No way out",
  };
  const unreachableText = "Quorvane isn’t answering. Make sure the app is running, then try again.";
  const unreadableText = "Quorvane sent an answer this page can’t read. Try again.";
  const sampleSteps = {
    wait: { kind: "wait", durationSeconds: 15 },
    breath: { kind: "breath", breathExercise: { breathCount: 2, inhaleSeconds: 4, holdSeconds: 2, exhaleSeconds: 5 } },
    reflection: {
      kind: "reflection",
      durationSeconds: 10,
      reflectionPrompt: {
        id: "preview",
        kind: "quote",
        text: "The best way out is always through.",
        attribution: "Robert Frost",
      },
    },
    minigame: { kind: "minigame" },
  };

  const page = {
    payload: null,
    actionURL: null,
    stepIndex: 0,
    timedWait: null,
    isBusy: false,
    isFinished: false,
    timers: [],
  };

  function element(name, attributes, children) {
    const node = document.createElement(name);
    for (const [key, value] of Object.entries(attributes || {})) {
      if (key === "text") {
        node.textContent = value;
      } else if (key === "className") {
        node.className = value;
      } else {
        node.setAttribute(key, value);
      }
    }
    for (const child of children || []) {
      node.append(child);
    }
    return node;
  }

  function byId(id) {
    return document.getElementById(id);
  }

  // Query items by hand: the payload's Base64 stands in the query as it is, and "+" must not become a space.
  function queryItem(name) {
    for (const piece of location.search.slice(1).split("&")) {
      const equals = piece.indexOf("=");
      const key = equals < 0 ? piece : piece.slice(0, equals);
      if (decodeURIComponent(key) === name) {
        return equals < 0 ? "" : decodeURIComponent(piece.slice(equals + 1));
      }
    }
    return null;
  }

  function decodePayload(text) {
    const binary = atob(text);
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    return JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
  }

  function isWholeNumber(value) {
    return typeof value === "number" && Number.isSafeInteger(value);
  }

  function isText(value) {
    return typeof value === "string";
  }

  // Only the app's own endpoint on this computer may receive the page's actions.
  function actionURLOf(text) {
    const url = new URL(text);
    const isLoopback = ["127.0.0.1", "localhost", "[::1]"].includes(url.hostname);
    const isEndpoint = url.protocol === "http:" && isLoopback && url.pathname === "/interruption/action";
    if (!isEndpoint || url.username || url.password) {
      throw new Error("the action URL is not the app's loopback endpoint");
    }
    return url;
  }

  // A link back to the site only for a web address: anything else could run code in this page.
  function returnLinkOf(text) {
    try {
      const url = new URL(text);
      return url.protocol === "http:" || url.protocol === "https:" ? url.href : null;
    } catch (error) {
      return null;
    }
  }

  function validated(payload) {
    const requiredTexts = [
      "requestID", "pactID", "matchedDomain", "returnURL", "interruptionActionURL", "kind", "unlockMethod",
    ];
    if (!payload || typeof payload !== "object" || !requiredTexts.every((key) => isText(payload[key]))) {
      throw new Error("the payload misses a required text");
    }
    if (!/^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$/.test(payload.requestID)) {
      throw new Error("the request id is not a UUID");
    }
    if (!isWholeNumber(payload.waitDurationSeconds) || !isWholeNumber(payload.sessionMinutes)) {
      throw new Error("the payload's durations are not whole numbers");
    }
    if (!["normal", "overLimit"].includes(payload.kind) || !(payload.unlockMethod in unlockMethods)) {
      throw new Error("the payload names an unknown flow");
    }
    payload.frictionSteps = Array.isArray(payload.frictionSteps) ? payload.frictionSteps : [];
    return payload;
  }

  function formatDuration(totalSeconds) {
    const seconds = Math.max(0, Math.ceil(totalSeconds));
    const hours = Math.floor(seconds / 3600);
    const minutes = Math.floor((seconds % 3600) / 60);
    const rest = String(seconds % 60).padStart(2, "0");
    return hours > 0 ? `${hours}:${String(minutes).padStart(2, "0")}:${rest}` : `${minutes}:${rest}`;
  }

  function minutesText(minutes) {
    return minutes === 1 ? "1 minute" : `${minutes} minutes`;
  }

  // "a 5-minute session"
  function minutesAdjective(minutes) {
    return `${minutes}-minute`;
  }

  function siteName() {
    return page.payload ? page.payload.matchedDomain : "this site";
  }

  function showMessage(text, tone) {
    const message = byId("message");
    message.className = `message ${tone || "info"}`;
    message.textContent = text || "";
  }

  function clearTimers() {
    for (const timer of page.timers) {
      clearInterval(timer);
      clearTimeout(timer);
    }
    page.timers = [];
  }

  function setBusy(isBusy) {
    page.isBusy = isBusy;
    for (const button of document.querySelectorAll("#unlock button, #leave button")) {
      if (isBusy) {
        button.dataset.wasDisabled = button.disabled ? "true" : "false";
        button.disabled = true;
      } else if (!page.isFinished) {
        button.disabled = button.dataset.wasDisabled === "true";
      }
    }
  }

  // Posts one action and shows the answer's message as it was sent. Resolves to the answer, or null when no
  // readable answer came.
  async function send(kind, partnerCode) {
    const action = { kind: kind, requestID: page.payload.requestID };
    if (partnerCode !== undefined) {
      action.partnerCode = partnerCode;
    }
    setBusy(true);
    try {
      const response = await fetch(page.actionURL.href, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(action),
        cache: "no-store",
        credentials: "omit",
        referrerPolicy: "no-referrer",
      });
      let answer = null;
      try {
        answer = await response.json();
      } catch (error) {
        answer = null;
      }
      if (!answer || typeof answer.ok !== "boolean") {
        showMessage(unreadableText, "error");
        return null;
      }
      if (isText(answer.errorMessage)) {
        showMessage(answer.errorMessage, answer.ok ? "info" : "error");
      } else {
        showMessage("");
      }
      return answer;
    } catch (error) {
      showMessage(unreachableText, "error");
      return null;
    } finally {
      setBusy(false);
    }
  }

  // Replaces what the unlock section shows. `children` builds the new content once the old timers have stopped, so
  // that the countdowns it starts keep running.
  function unlockSection(title, children) {
    const section = byId("unlock");
    clearTimers();
    section.replaceChildren(element("h2", { id: "unlock-title", tabindex: "-1", text: title }), ...children());
    section.hidden = false;
    return section;
  }

  function focusUnlockTitle() {
    const title = byId("unlock-title");
    if (title) {
      title.focus();
    }
  }

  function button(id, text, isPrimary, onPress) {
    const className = isPrimary ? "button primary" : "button";
    const node = element("button", { type: "button", id: id, className: className, text: text });
    node.addEventListener("click", onPress);
    return node;
  }

  // A countdown that calls `onDone` once the deadline (milliseconds since 1970) has passed.
  function countdown(deadline, onDone) {
    const display = element("p", { className: "countdown", role: "timer", "aria-live": "off" });
    const tick = () => {
      const remaining = (deadline - Date.now()) / 1000;
      display.textContent = formatDuration(remaining);
      if (remaining <= 0) {
        clearInterval(timer);
        onDone();
      }
    };
    const timer = setInterval(tick, 250);
    page.timers.push(timer);
    setTimeout(tick, 0);
    return display;
  }

  function stepCounter() {
    const count = page.payload.frictionSteps.length;
    return element("p", { className: "steps", text: `Step ${page.stepIndex + 1} of ${count}` });
  }

  function continueButton(isEnabled) {
    const node = button("continue", "Continue", true, () => {
      page.stepIndex += 1;
      render();
      focusUnlockTitle();
    });
    node.disabled = !isEnabled;
    return node;
  }

  function renderWaitStep(step, counter) {
    const next = continueButton(false);
    const deadline = Date.now() + Math.max(0, step.durationSeconds || 0) * 1000;
    unlockSection("Wait a moment", () => [
      counter,
      element("p", { text: "Give the urge a moment to pass. You can continue when the time is up." }),
      countdown(deadline, () => { next.disabled = page.isBusy; }),
      element("div", { className: "actions" }, [next]),
    ]);
  }

  function renderBreathStep(step, counter) {
    const exercise = step.breathExercise || {};
    const breaths = Math.max(1, exercise.breathCount || 1);
    const phases = [
      ["Breathe in", Math.max(0, exercise.inhaleSeconds || 0), true],
      ["Hold", Math.max(0, exercise.holdSeconds || 0), true],
      ["Breathe out", Math.max(0, exercise.exhaleSeconds || 0), false],
    ].filter((phase) => phase[1] > 0);
    const circle = element("div", { className: "breath-circle", "aria-hidden": "true" });
    const phaseText = element("p", {
      className: "breath-phase",
      "aria-live": "polite",
      text: "Press Begin, then breathe in, hold and breathe out with the circle.",
    });
    const progress = element("p", { className: "steps", text: `${breaths === 1 ? "1 breath" : `${breaths} breaths`}` });
    const next = continueButton(false);
    const begin = button("begin-breathing", "Begin breathing", true, () => {
      begin.disabled = true;
      let breath = 0;
      let phase = 0;
      const advance = () => {
        if (breath >= breaths) {
          phaseText.textContent = "Well done.";
          circle.classList.remove("full");
          next.disabled = page.isBusy;
          next.focus();
          return;
        }
        const [label, seconds, isFull] = phases[phase];
        progress.textContent = `Breath ${breath + 1} of ${breaths}`;
        phaseText.textContent = `${label} for ${seconds}`;
        circle.style.transitionDuration = `${seconds}s`;
        circle.classList.toggle("full", isFull);
        phase += 1;
        if (phase >= phases.length) {
          phase = 0;
          breath += 1;
        }
        page.timers.push(setTimeout(advance, seconds * 1000));
      };
      advance();
    });
    unlockSection("Breathe with the circle", () => [
      counter,
      element("div", { className: "breath" }, [circle, phaseText, progress]),
      element("div", { className: "actions" }, [begin, next]),
    ]);
  }

  function renderReflectionStep(step, counter) {
    const prompt = step.reflectionPrompt || {};
    const quote = element("blockquote", {}, [element("p", { text: isText(prompt.text) ? prompt.text : "" })]);
    const credit = prompt.kind === "quote" ? prompt.attribution : prompt.source;
    if (isText(credit) && credit) {
      const line = prompt.kind === "quote" ? `— ${credit}` : `Source: ${credit}`;
      quote.append(element("p", { className: "attribution", text: line }));
    }
    const next = continueButton(false);
    const deadline = Date.now() + Math.max(0, step.durationSeconds || 0) * 1000;
    unlockSection(prompt.kind === "fact" ? "Consider this" : "Reflect on this", () => [
      counter,
      quote,
      countdown(deadline, () => { next.disabled = page.isBusy; }),
      element("div", { className: "actions" }, [next]),
    ]);
  }

  function renderMinigameStep(counter) {
    const count = 6;
    const numbers = Array.from({ length: count }, (_, index) => index + 1);
    for (let index = numbers.length - 1; index > 0; index -= 1) {
      const other = Math.floor(Math.random() * (index + 1));
      [numbers[index], numbers[other]] = [numbers[other], numbers[index]];
    }
    let expected = 1;
    const next = continueButton(false);
    const status = element("p", { className: "steps", "aria-live": "polite", text: "Press 1 first." });
    const grid = element("div", { className: "puzzle", role: "group", "aria-label": "Numbers" });
    for (const number of numbers) {
      const tile = button(`tile-${number}`, String(number), false, () => {
        if (number !== expected) {
          status.textContent = `Not yet: press ${expected} next.`;
          return;
        }
        tile.disabled = true;
        tile.classList.add("done");
        expected += 1;
        status.textContent = expected > count ? "All in order." : `Now press ${expected}.`;
        if (expected > count) {
          next.disabled = page.isBusy;
          next.focus();
        }
      });
      grid.append(tile);
    }
    unlockSection("Put the numbers in order", () => [
      counter,
      element("p", { text: "Press the numbers from 1 to 6, in order." }),
      grid,
      status,
      element("div", { className: "actions" }, [next]),
    ]);
  }

  function renderStep(step) {
    const counter = stepCounter();
    switch (step && step.kind) {
      case "wait":
        return renderWaitStep(step, counter);
      case "breath":
        return renderBreathStep(step, counter);
      case "reflection":
        return renderReflectionStep(step, counter);
      case "minigame":
        return renderMinigameStep(counter);
      default:
        page.stepIndex += 1;
        return render();
    }
  }

  function finish(text) {
    page.isFinished = true;
    clearTimers();
    for (const node of document.querySelectorAll("#unlock button, #unlock input, #leave button")) {
      node.disabled = true;
    }
    showMessage(text, "success");
    const link = returnLinkOf(page.payload.returnURL);
    if (link) {
      const back = element("a", { href: link, id: "return-link", text: `Go to ${siteName()}` });
      byId("unlock").append(element("p", { className: "aside" }, [back]));
    }
  }

  async function startSession() {
    const answer = await send("startSession");
    if (answer && answer.ok) {
      finish(startedText());
    }
  }

  function startedText() {
    return `Your ${sessionText()} on ${siteName()} has started. Taking you back…`;
  }

  function sessionText() {
    return minutesText(page.payload.sessionMinutes);
  }

  function startButton() {
    const label = `Start a ${minutesAdjective(page.payload.sessionMinutes)} session`;
    return button("start-session", label, true, startSession);
  }

  function renderStart(waitSeconds) {
    const start = startButton();
    start.disabled = waitSeconds > 0;
    const deadline = Date.now() + waitSeconds * 1000;
    unlockSection("Start a session", () => [
      element("p", { text: `When you’re ready, ${siteName()} opens for ${sessionText()}.` }),
      ...(waitSeconds > 0 ? [countdown(deadline, () => { start.disabled = page.isBusy; })] : []),
      element("div", { className: "actions" }, [start]),
    ]);
  }

  function renderTimedWait() {
    const minutes = Math.max(1, Math.round(page.payload.waitDurationSeconds / 60));
    const wait = page.timedWait;
    if (!wait || wait.status !== "started" || typeof wait.endsAtEpochMilliseconds !== "number") {
      const begin = button("begin-wait", `Begin the ${minutesAdjective(minutes)} wait`, true, async () => {
        const answer = await send("beginTimedWait");
        if (answer && answer.ok && answer.timedWait && answer.timedWait.status === "started") {
          page.timedWait = answer.timedWait;
          renderTimedWait();
          focusUnlockTitle();
        }
      });
      unlockSection("Wait before you unlock", () => [
        element("p", { text: `Wait ${minutesText(minutes)} first; then you can start a session.` }),
        element("div", { className: "actions" }, [begin]),
      ]);
      return;
    }
    const start = startButton();
    start.disabled = true;
    const status = element("p", { text: "The wait has begun. Stay with it; the session opens when the time is up." });
    unlockSection("Waiting", () => [
      status,
      countdown(wait.endsAtEpochMilliseconds, () => {
        start.disabled = page.isBusy;
        // At 0:00 the wait is behind the user, not beginning.
        status.textContent = "The wait is over. You can start your session now.";
      }),
      element("div", { className: "actions" }, [start]),
    ]);
  }

  function renderPartnerCode() {
    const name = page.payload.accountabilityPartnerDisplayName;
    const partner = isText(name) && name ? name : "your accountability partner";
    const input = element("input", {
      id: "partner-code",
      name: "partnerCode",
      type: "text",
      inputmode: "numeric",
      autocomplete: "one-time-code",
      maxlength: "12",
      "aria-describedby": "partner-code-hint",
    });
    const submit = element("button", {
      type: "submit",
      id: "unlock-with-code",
      className: "button primary",
      text: "Unlock",
    });
    const form = element("form", { id: "partner-code-form" }, [
      element("label", { for: "partner-code", text: "Partner code" }),
      input,
      element("div", { className: "actions" }, [submit]),
    ]);
    form.addEventListener("submit", async (event) => {
      event.preventDefault();
      if (page.isBusy || page.isFinished) {
        return;
      }
      input.disabled = true;
      const answer = await send("startSessionWithPartnerCode", input.value);
      input.disabled = page.isFinished;
      if (answer && answer.ok) {
        finish(startedText());
      } else {
        input.focus();
      }
    });
    unlockSection("Unlock with a partner code", () => [
      element("p", { id: "partner-code-hint", text: `Ask ${partner} for their current six-digit code.` }),
      form,
    ]);
  }

  // Only what holds for every control with no way out: some never end, and only a daily limit comes back tomorrow.
  function renderNoWayOut() {
    const reason = page.payload.overrideReason === "dailyLimit"
      ? "Today’s time on this site is used up."
      : "The site stays closed while the control is in force.";
    unlockSection("No way out", () => [
      element("p", { id: "no-way-out", text: `This control can’t be unlocked. ${reason}` }),
    ]);
  }

  function render() {
    const payload = page.payload;
    if (!page.actionURL) {
      unlockSection("That’s the whole step", () => [
        element("p", { text: "When a site is blocked, the session is offered next." }),
      ]);
      return;
    }
    if (payload.kind === "overLimit") {
      switch (payload.unlockMethod) {
        case "partnerCode":
          return renderPartnerCode();
        case "beforeScrollWait10Minutes":
          return payload.timedWait ? renderTimedWait() : renderStart(payload.waitDurationSeconds);
        case "strictBlock":
          return renderNoWayOut();
        default:
          return renderStart(payload.waitDurationSeconds);
      }
    }
    if (page.stepIndex < payload.frictionSteps.length) {
      return renderStep(payload.frictionSteps[page.stepIndex]);
    }
    return renderStart(0);
  }

  function renderFacts(payload) {
    const facts = byId("control");
    const unlock = payload.kind === "overLimit" ? unlockMethods[payload.unlockMethod] : "After a short pause";
    // A control that allows no time has no sessions of its own: its minutes are how long an unlock keeps it open,
    // and one that cannot be unlocked has neither.
    const length = payload.kind === "overLimit" ? "An unlock lasts" : "Sessions";
    const isLocked = payload.kind === "overLimit" && payload.unlockMethod === "strictBlock";
    const rows = isLocked ? [["Unlock", unlock]] : [[length, minutesText(payload.sessionMinutes)], ["Unlock", unlock]];
    if (isText(payload.accountabilityPartnerDisplayName) && payload.accountabilityPartnerDisplayName) {
      rows.push(["Partner", payload.accountabilityPartnerDisplayName]);
    }
    const people = Array.isArray(payload.commitmentWitnesses) ? payload.commitmentWitnesses : [];
    const names = Array.isArray(payload.commitmentWitnessNames) ? payload.commitmentWitnessNames : [];
    const witnesses = people.map((person) => person && person.name).concat(names)
      .filter((name, index, all) => isText(name) && name && all.indexOf(name) === index);
    if (witnesses.length > 0) {
      rows.push(["Witnesses", witnesses.join(", ")]);
    }
    facts.replaceChildren(
      ...rows.flatMap(([term, value]) => [element("dt", { text: term }), element("dd", { text: value })]),
    );
    facts.hidden = false;
  }

  function renderAllowance(payload) {
    const text = isText(payload.allowanceStatusText) ? payload.allowanceStatusText : "";
    const emphasized = isText(payload.allowanceStatusEmphasizedText) ? payload.allowanceStatusEmphasizedText : "";
    if (!text && !emphasized) {
      return;
    }
    const allowance = byId("allowance");
    const at = emphasized ? text.indexOf(emphasized) : -1;
    if (at >= 0) {
      const after = text.slice(at + emphasized.length);
      allowance.replaceChildren(text.slice(0, at), element("strong", { text: emphasized }), after);
    } else {
      allowance.replaceChildren(text, text && emphasized ? " " : "", element("strong", { text: emphasized }));
    }
    allowance.hidden = false;
  }

  function renderStreak(payload) {
    if (!isWholeNumber(payload.currentStreakDays) || payload.currentStreakDays < 1) {
      return;
    }
    const streak = byId("streak");
    const days = payload.currentStreakDays === 1 ? "1-day streak" : `${payload.currentStreakDays}-day streak`;
    streak.replaceChildren("Keep your ", element("strong", { text: days }), " going.");
    streak.hidden = false;
  }

  function reasonText(payload) {
    if (payload.overrideReason === "dailyLimit") {
      return "Today’s time is used up";
    }
    if (payload.overrideReason === "fullBlock" || payload.kind === "overLimit") {
      return "Your control keeps this site closed";
    }
    return "Your control limits this site";
  }

  async function cancelUnlock() {
    const answer = await send("cancelUnlock");
    if (answer && answer.ok) {
      page.isFinished = true;
      clearTimers();
      const path = location.pathname.replace(/\/?$/, "/success");
      location.assign(queryItem("telemetry") === "disabled" ? `${path}?telemetry=disabled` : path);
    }
  }

  function showPreview(kind) {
    const step = sampleSteps[kind] || sampleSteps.wait;
    page.payload = { matchedDomain: "example.com", frictionSteps: [step], sessionMinutes: 5 };
    byId("reason").textContent = "Preview";
    byId("title").textContent = "This is what a blocked site asks of you";
    renderStep(step);
  }

  function showBrokenLink() {
    byId("reason").textContent = "Quorvane";
    byId("title").textContent = "This blocked page’s link is damaged";
    showMessage("Go back, or close this tab. Quorvane opens a fresh page the next time the site is blocked.", "error");
  }

  function start() {
    if (queryItem("preview") === "friction") {
      showPreview(queryItem("friction"));
      return;
    }
    try {
      const text = queryItem("payload");
      page.payload = validated(decodePayload(text || ""));
      page.actionURL = actionURLOf(page.payload.interruptionActionURL);
    } catch (error) {
      page.payload = null;
      showBrokenLink();
      return;
    }
    const payload = page.payload;
    page.timedWait = payload.timedWait || null;
    document.title = `${payload.matchedDomain} is blocked · Quorvane`;
    byId("reason").textContent = reasonText(payload);
    byId("title").textContent = `${payload.matchedDomain} is blocked`;
    renderFacts(payload);
    renderAllowance(payload);
    renderStreak(payload);
    byId("cancel-unlock").addEventListener("click", cancelUnlock);
    byId("leave").hidden = false;
    render();
  }

  start();
})();
