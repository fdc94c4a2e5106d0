// Keyboard shortcuts for the console, on top of plain links and forms that work without them:
// "/" goes to the queue's filters; on a review, "a" goes to Approve, "r" to the refusal reason
// and "p" to the payout reference (data-key on the control), where Enter acts. Keys typed into a
// field are left alone.
document.addEventListener("keydown", (event) => {
  const target = event.target;
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  if (target instanceof HTMLInputElement || target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement) return;
  if (event.key === "/") {
    const field = document.querySelector("form.filters select, form.filters input");
    if (field) {
      event.preventDefault();
      field.focus();
    }
    return;
  }
  const control = document.querySelector(`[data-key="${CSS.escape(event.key)}"]`);
  if (!control) return;
  event.preventDefault();
  control.focus();
});
