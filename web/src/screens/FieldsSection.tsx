import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { AutoFormGrid } from '../kit/sheet/AutoFormGrid';
import { FormSection } from '../kit/sheet/FormSection';

type FormSectionProps = Parameters<typeof FormSection>[0];

/**
 * A titled section of a sheet whose fields flow in columns of at least `minItemWidth` pixels, at
 * most `columns` of them: the frame the set-up sheets draw each group of fields in.
 */
export function FieldsSection({
  title,
  icon: Icon,
  variant,
  actions,
  columns = 2,
  minItemWidth = 180,
  children,
}: {
  title: string;
  icon: LucideIcon;
  variant: string;
  actions?: FormSectionProps['actions'];
  columns?: number;
  minItemWidth?: number;
  children: ReactNode;
}) {
  return (
    <FormSection title={title} icon={<Icon className="size-4" aria-hidden />} variant={variant} actions={actions}>
      <AutoFormGrid minItemWidth={minItemWidth} maxColumns={columns} gap={12}>
        {children}
      </AutoFormGrid>
    </FormSection>
  );
}
