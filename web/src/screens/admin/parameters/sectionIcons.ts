// The icons of the parameter page's sections, by the names the catalogue gives them.
import { Building2, CalendarDays, Mail, Package, Plug, Receipt, Settings, Table, User, Users } from 'lucide-react';
import type { ComponentType } from 'react';

export const SECTION_ICONS: Record<string, ComponentType<{ className?: string }>> = {
  Building2, Settings, CalendarDays, Users, Package, Receipt, Plug, Mail, User, Table,
};
