import type { usePayerChoice } from '../hooks/usePayerChoice';

/** Under the payer selector of a document on a site: the notice that the site has no client to pay it. */
export function NoPayerNotice({ choice, text }: { choice: ReturnType<typeof usePayerChoice>; text: string }) {
  if (!choice.siteId || choice.choices.length > 0) return null;
  return (
    <p className="text-xs text-warning" data-no-payer>
      {text}
    </p>
  );
}
